@echo off
rem Receives the caller's advertisement screen (Ymodem) under the typed name.
sh ./receive.sh Y
Temp.bat
