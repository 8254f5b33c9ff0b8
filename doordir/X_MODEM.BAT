@echo off
rem Sends %1 to the caller (Xmodem); the door runs this on the caller's line.
sh ./send.sh sx -q "%1"
