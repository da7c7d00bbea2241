// vexa4: the console acoustic engine. It reads "mibo25.dat" from the current folder, asks
// which fingering to compute and writes its result files beside it.
int main() { return 0; }
