// A counted loop of 10^7 passes summing reals.
function main() {
  var s = 0.0;
  for (var i = 1; i <= 10000000; i++) {
    s = s + i;
  }
  print(s);
}

main();
