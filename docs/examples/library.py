"""Für Elise from the Alcatel keys into RTTTL with the module quavix, and an
RTTTL line that does not read: where, and why, in French."""
import quavix

with open("docs/elise.txt", "rb") as keys:
    result = quavix.convert(keys.read(), from_="alcatel", to="rtttl", name="Elise")
print(result.output.decode())

try:
    quavix.convert("x:d=4,o=5,b=120:c,zz", from_="rtttl", to="rtttl", file="ode.rtttl",
                   language="fr")
except quavix.ReadError as error:
    print(f"line {error.line}, column {error.column}: '{error.token}'\n{error}")
