@echo off
rem Sends %1 to the caller (Zmodem); the door runs this on the caller's line.
rem sz flushes the line as it exits, which on a pseudo-terminal can drop its
rem closing "OO" before the caller has read it; the caller's program then
rem answers the door's next screen with more ZFIN headers, which the door
rem would take as keys. Nothing flushes the line after sz, so this "OO" arrives.
rem BFOLIO_SZ_OPTIONS=-e (see docs/install.md, ENiGMA) escapes every control
rem character, for hosts that change line feeds on their way.
sh ./send.sh sz -q $BFOLIO_SZ_OPTIONS "%1" && printf OO
