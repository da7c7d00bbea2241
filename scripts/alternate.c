// alternate FEED A B N: runs "FEED A" and "FEED B" in turn, N times each after 30 warm-up
// pairs, and prints the median and mean wall time of each and their ratios. Running the two in
// turn keeps a drift of the machine's load out of the ratio. Used by scripts/measure-engine.
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>

extern char** environ;

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static double run(const char* feed, const char* program) {
  char* argv[] = {(char*)feed, (char*)program, NULL};
  const double start = now();
  pid_t pid;
  int status;
  if (posix_spawn(&pid, feed, NULL, NULL, argv, environ) != 0) return 0.0;
  waitpid(pid, &status, 0);
  return now() - start;
}

static int earlier(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return x < y ? -1 : x > y;
}

int main(int argc, char** argv) {
  if (argc != 5) {
    fprintf(stderr, "usage: alternate FEED A B N\n");
    return 2;
  }
  const int n = atoi(argv[4]);
  double* ta = malloc((size_t)n * sizeof *ta);
  double* tb = malloc((size_t)n * sizeof *tb);
  double sa = 0.0, sb = 0.0;
  for (int i = 0; i < 30; ++i) {
    run(argv[1], argv[2]);
    run(argv[1], argv[3]);
  }
  for (int i = 0; i < n; ++i) {
    sa += ta[i] = run(argv[1], argv[2]);
    sb += tb[i] = run(argv[1], argv[3]);
  }
  qsort(ta, (size_t)n, sizeof *ta, earlier);
  qsort(tb, (size_t)n, sizeof *tb, earlier);
  printf("  %s: median %.2f ms, mean %.2f ms\n", argv[2], ta[n / 2] * 1e3, sa / n * 1e3);
  printf("  %s: median %.2f ms, mean %.2f ms\n", argv[3], tb[n / 2] * 1e3, sb / n * 1e3);
  printf("  ratio: median %.2f, mean %.2f\n", tb[n / 2] / ta[n / 2], sb / sa);
  free(ta);
  free(tb);
  return 0;
}
