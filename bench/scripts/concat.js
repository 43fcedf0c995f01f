// 10^6 string concatenations: 10^4 times a string of 100 characters built one at a time.
function main() {
  var s = '';
  for (var i = 1; i <= 10000; i++) {
    s = '';
    for (var j = 1; j <= 100; j++) {
      s = s + 'x';
    }
  }
  print(s);
}

main();
