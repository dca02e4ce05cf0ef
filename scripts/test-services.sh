#!/usr/bin/env bash
# start|stop the throwaway servers the tests talk to (all on loopback).
# Sourced by scripts/test.sh; exports what the tests need to find them.
# Each service adds its own block below.
velmarisk_services_start() {
  :
}
velmarisk_services_stop() {
  :
}
