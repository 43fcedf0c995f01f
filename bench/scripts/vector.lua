-- 10^6 element updates: 10^4 passes over a vector of 100 numbers, then the sum of the elements.
local v = {}
for i = 0, 99 do
  v[i] = 0
end
for pass = 1, 10000 do
  for i = 0, 99 do
    v[i] = v[i] + i
  end
end
local s = 0
for i = 0, 99 do
  s = s + v[i]
end
print(s)
