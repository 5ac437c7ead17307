#include "bancoteste.h"
