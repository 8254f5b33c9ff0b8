int main() { return 0; }  // the program lands with its own change
