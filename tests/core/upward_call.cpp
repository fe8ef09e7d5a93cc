// A file of a lower library that declares a function of a higher one by hand and calls it:
// it compiles, and must not link with only what its library links.
namespace zamo {
void applyAppTheme();

void callUpward() {
    applyAppTheme();
}
}  // namespace zamo
