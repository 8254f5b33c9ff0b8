@echo off
rem Receives the caller's advertisement screen (Zmodem) under the typed name.
sh ./receive.sh Z
Temp.bat
