@echo off
rem The door batch file: the host runs "batrun BFOLIO.BAT [drop-file type]".
BFOLIO19.EXE BFOLIO.CFG %1
if exist Temp.bat Temp.bat
