@echo off
rem Sends %1 to the caller (Ymodem); the door runs this on the caller's line.
sh ./send.sh sb -q "%1"
