#!/usr/bin/env python3
"""Independent check of the receivables interest rule with Python's decimal module.

Reads lines "valor vencimento data_parc tmp_valor2" (ISO dates, '-' for no partial) from stdin and
the rule from the arguments: hoje juros_mensal dias_carencia juros_multa dias_carencia_multa
tipo_rec_parc arredondar(S/N). Prints "dias valor_atual" per line.
"""
import sys
from datetime import date
from decimal import Decimal, ROUND_HALF_UP, getcontext

getcontext().prec = 60


def cents(x):
    return x.quantize(Decimal("0.01"), rounding=ROUND_HALF_UP)


def ten_cents(x):
    a = cents(x)
    d = int((a * 100) % 10)
    return a - Decimal(d) / 100 if d <= 5 else a + Decimal(10 - d) / 100


def main():
    hoje, jm, dc, jmu, dcm, tipo, arr = sys.argv[1:8]
    hoje = date.fromisoformat(hoje)
    jm, jmu, dc, dcm = Decimal(jm), Decimal(jmu), int(dc), int(dcm)
    for linha in sys.stdin:
        if not linha.strip():
            continue
        valor, venc, parc, v2 = linha.split()
        valor, v2, venc = Decimal(valor), Decimal(v2), date.fromisoformat(venc)
        parc = None if parc == "-" else date.fromisoformat(parc)
        dias = max(0, (hoje - venc).days % 100000 if (hoje - venc).days >= 0 else 0)
        apos = parc is not None and parc >= venc
        atual = valor
        if dias > dc:
            if apos:
                p = max(0, (hoje - parc).days)
                atual = v2 + v2 * jm / 30 * p / 100
            else:
                atual = valor + valor * jm / 30 * dias / 100
                if tipo == "N":
                    atual = ten_cents(atual)
        if dias >= dcm and dias > 0 and not apos:
            atual = atual + valor * jmu / 100
        atual = cents(atual)
        if arr == "S":
            atual = ten_cents(atual)
        print(dias, f"{atual:.2f}")


main()
