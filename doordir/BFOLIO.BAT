@echo off
rem The door batch file: the host runs "batrun BFOLIO.BAT" in this directory.
rem The programs come back here without arguments: a drop-file type word
rem (PCB121 or PCB122 for PCBOARD.SYS 12.x) goes on the next line, not on
rem the host's command line.
rem With BFOLIO_NODE=N from the host, Temp.bat and the other hand-off files
rem are that node's own (nodes/N/); batrun finds them by these same names.
BFOLIO19.EXE BFOLIO.CFG %1
if exist Temp.bat Temp.bat
