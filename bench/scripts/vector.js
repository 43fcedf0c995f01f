// 10^6 element updates: 10^4 passes over a vector of 100 numbers, then the sum of the elements.
function main() {
  var v = [];
  for (var i = 0; i <= 99; i++) {
    v[i] = 0;
  }
  for (var pass = 1; pass <= 10000; pass++) {
    for (var i = 0; i <= 99; i++) {
      v[i] = v[i] + i;
    }
  }
  var s = 0;
  for (var i = 0; i <= 99; i++) {
    s = s + v[i];
  }
  print(s);
}

main();
