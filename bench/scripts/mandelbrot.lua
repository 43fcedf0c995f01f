-- Escape counts of a 200 x 200 Mandelbrot grid over [-2, 1] x [-1.5, 1.5], at most 50 steps a
-- point; prints the total number of steps.
local total = 0
local dx = 3.0 / 200
for py = 0, 199 do
  for px = 0, 199 do
    local x, y, k = 0.0, 0.0, 0
    while x * x + y * y <= 4.0 and k < 50 do
      local xt = x * x - y * y + px * dx - 2.0
      y = 2.0 * x * y + py * dx - 1.5
      x = xt
      k = k + 1
    end
    total = total + k
  end
end
print(total)
