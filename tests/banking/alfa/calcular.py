#!/usr/bin/env python3
# Works out the expected slip columns of boletos.tsv from Banco Alfa's written rules, apart from the
# program: python3 calcular.py > boletos-esperado.tsv (the digit: modulus 11, weights 2 to 7, over
# "00" for carteiras 11, 21, 31 and 41, else the carteira, and the nosso número of 11; remainders 0
# and 1 give 0. The free field: agency 4, carteira 2, nosso número 10 and its digit, account and its
# digit 7, "0"; the numbers read as their digits).
import os, sys
aqui = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(aqui, '..'))
from digitos import CABECALHO, codigo_barras, ler_casos, linha_digitavel, preenchido, resto11

so = lambda s: ''.join(c for c in s if c.isdigit())
num = lambda s, n: str(int(so(s) or '0')).zfill(n)
print(CABECALHO)
for n, v in ler_casos(os.path.join(aqui, 'boletos.tsv')):
    ag, conta, cart = preenchido(v['Agencia'], 5), preenchido(v['Conta'], 7), preenchido(v['Carteira'], 2)
    nn = v['NossoNumero'].zfill(11)
    r = resto11(('00' if cart in ('11', '21', '31', '41') else cart) + nn, 7)
    dv = '0' if r <= 1 else str(11 - r)
    nn10 = str(int(nn))
    if len(nn10) > 10:
        print('\t'.join([str(n)] + [''] * 8 + ['Título 1: o nosso número %s não cabe nas 10 posições do código de barras do banco BANCO ALFA S.A.' % nn]))
        continue
    livre = num(ag, 4) + num(cart, 2) + nn10.zfill(10) + dv + (conta[-7:] + v['ContaDigito']).zfill(7)[:7] + '0'
    cb = codigo_barras('025', v['Vencimento'], v['ValorDocumento'], livre)
    ced = num(ag, 4) + '/' + num(conta, 7) + v['ContaDigito']
    print('\t'.join([str(n), nn, dv, nn10.zfill(10) + '-' + dv, ced, cart, livre, cb, linha_digitavel(cb), '']))
