-- 10^6 string concatenations: 10^4 times a string of 100 characters built one at a time.
local s = ''
for i = 1, 10000 do
  s = ''
  for j = 1, 100 do
    s = s .. 'x'
  end
end
print(s)
