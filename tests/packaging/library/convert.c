/* A program built against the installed libquavix: converts standard input
 * from the notation $1 into $2 (for a phone $3 when given) and writes the
 * melody, then a line break, as quavix-convert does; what happened on
 * standard error, in the language of $LANGUAGE. */
#include <quavix.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv) {
  static char input[1 << 20];
  const size_t size = fread(input, 1, sizeof input, stdin);
  quavix_options options = {0};
  options.from = argc > 1 ? argv[1] : NULL;
  options.to = argc > 2 ? argv[2] : NULL;
  options.phone = argc > 3 ? argv[3] : NULL;
  options.language = getenv("LANGUAGE");
  quavix_result *result = NULL;
  const int status = quavix_convert(input, size, &options, &result);
  if (result == NULL) {
    fprintf(stderr, "%s\n", quavix_strerror(status, options.language));
    return 2;
  }
  for (size_t i = 0; i < quavix_result_outcome_count(result); ++i)
    fprintf(stderr, "%s\n", quavix_result_outcome(result, i)->message);
  size_t length = 0;
  const unsigned char *output = quavix_result_output(result, &length);
  if (status == QUAVIX_OK) {
    fwrite(output, 1, length, stdout);
    putchar('\n');
  }
  quavix_result_free(result);
  return status == QUAVIX_OK ? 0 : 1;
}
