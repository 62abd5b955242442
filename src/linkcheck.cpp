// An empty program: each library of the game is linked into one whole, with only the libraries it
// names, so that anything it calls outside them fails to link.
int main() { return 0; }
