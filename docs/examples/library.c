/* Für Elise from the Alcatel keys into RTTTL with libquavix, and an RTTTL
 * line that does not read: where, and why, in French. */
#include <quavix.h>
#include <stdio.h>

int main(void) {
  static char keys[4096];
  FILE *file = fopen("docs/elise.txt", "rb");
  const size_t size = file != NULL ? fread(keys, 1, sizeof keys, file) : 0;
  if (file != NULL) fclose(file);

  quavix_options options = {0};
  options.from = "alcatel";
  options.to = "rtttl";
  options.name = "Elise";
  quavix_result *result = NULL;
  if (quavix_convert(keys, size, &options, &result) == QUAVIX_OK)
    printf("%s\n", (const char *)quavix_result_output(result, NULL));
  quavix_result_free(result);

  const char line[] = "x:d=4,o=5,b=120:c,zz";
  options.from = "rtttl";
  options.file = "ode.rtttl";
  options.language = "fr";
  if (quavix_convert(line, sizeof line - 1, &options, &result) == QUAVIX_ERROR_READ) {
    const quavix_outcome *error = quavix_result_outcome(result, 0);
    printf("line %zu, column %zu: '%s'\n%s\n", error->line, error->column, error->token,
           error->message);
  }
  quavix_result_free(result);
  return 0;
}
