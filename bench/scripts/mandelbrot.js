// Escape counts of a 200 x 200 Mandelbrot grid over [-2, 1] x [-1.5, 1.5], at most 50 steps a
// point; prints the total number of steps.
function main() {
  var total = 0;
  var dx = 3.0 / 200;
  for (var py = 0; py <= 199; py++) {
    for (var px = 0; px <= 199; px++) {
      var x = 0.0, y = 0.0, k = 0;
      while (x * x + y * y <= 4.0 && k < 50) {
        var xt = x * x - y * y + px * dx - 2.0;
        y = 2.0 * x * y + py * dx - 1.5;
        x = xt;
        k = k + 1;
      }
      total = total + k;
    }
  }
  print(total);
}

main();
