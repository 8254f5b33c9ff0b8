@echo off
rem Receives the caller's advertisement screen (Xmodem) under the typed name.
sh ./receive.sh X
Temp.bat
