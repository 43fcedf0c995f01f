-- A counted loop of 10^7 passes summing reals.
local s = 0.0
for i = 1, 10000000 do
  s = s + i
end
print(s)
