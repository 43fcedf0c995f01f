-- Takeuchi's function tak(22, 16, 8): 905685 calls, each with three calls of the function as
-- the arguments of a fourth that takes them in another order.
local function tak(x, y, z)
  if y < x then
    return tak(tak(x - 1, y, z), tak(y - 1, z, x), tak(z - 1, x, y))
  end
  return z
end

print(tak(22, 16, 8))
