#!/usr/bin/env python3
# Works out the expected slip columns of boletos.tsv from Banese's written rules, apart from the
# program: python3 calcular.py > boletos-esperado.tsv. The digit: modulus 11, weights 2 to 9 over the
# agency in 3 digits and the last 8 of the nosso número, 0 for remainders 0 and 1, else 11 - remainder;
# the nosso-número box: number and digit without leading zeros in 9 digits (refused beyond); the
# beneficiary box: agency "/" account in 8 digits and its digit; the free field: the ASBACE key of
# agency, account and digit, the box and "047" (a base not of 23 digits refused).
import os, sys
aqui = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(aqui, '..'))
from digitos import CABECALHO, asbace, codigo_barras, ler_casos, linha_digitavel, preenchido, resto11

print(CABECALHO)
for n, v in ler_casos(os.path.join(aqui, 'boletos.tsv')):
    ag, conta, cart = preenchido(v['Agencia'], 2), preenchido(v['Conta'], 9), preenchido(v['Carteira'], 2)
    nn = v['NossoNumero'].zfill(9)
    r = resto11(''.join(c for c in ag if c.isdigit()).zfill(3) + nn[-8:])
    dv = '0' if r <= 1 else str(11 - r)
    caixa = str(int(nn + dv))
    if len(caixa) > 9:
        print('\t'.join([str(n)] + [''] * 8 + ['Título 1: o nosso número %s e seu dígito não cabem nas 9 posições do banco Banese' % nn]))
        continue
    caixa = caixa.zfill(9)
    contad = str(int(conta)).zfill(8) + v['ContaDigito']
    base = ag.strip() + contad + caixa + '047'
    if len(base) != 23:
        print('\t'.join([str(n)] + [''] * 8 + ['Banese: a base da chave ASBACE ("%s") deve ter 23 dígitos' % base]))
        continue
    livre = base + asbace(base)
    cb = codigo_barras('047', v['Vencimento'], v['ValorDocumento'], livre)
    print('\t'.join([str(n), nn, dv, caixa, ag + '/' + contad, cart, livre, cb, linha_digitavel(cb), '']))
