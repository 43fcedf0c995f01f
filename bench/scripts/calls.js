// 10^6 calls of a small function of two arguments.
function add(a, b) {
  return a + b;
}

function main() {
  var s = 0;
  for (var i = 1; i <= 1000000; i++) {
    s = add(s, 1);
  }
  print(s);
}

main();
