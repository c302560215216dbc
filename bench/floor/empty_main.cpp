// The floor of the start-up figures: a program that does nothing, linked
// with the libraries named by its target (see bench/CMakeLists.txt).
int main() { return 0; }
