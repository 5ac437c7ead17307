#!/usr/bin/env python3
# Works out the expected slip columns of boletos.tsv from the bank's written rules, apart from the
# program: python3 calcular.py > esperado.tsv
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from digitos import CABECALHO, asbace, codigo_barras, ler_casos, linha_digitavel, mod10, resto11

print(CABECALHO)
for n, v in ler_casos(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "boletos.tsv")):
    OPERACAO = {'01': '21', '04': '21', '02': '41', '05': '41', '06': '31', 'I': '51'}
    ag, conta, dig = v['Agencia'].zfill(4), v['Conta'].zfill(7), v['ContaDigito']
    nn = v['NossoNumero'].zfill(7)
    cart = v['Carteira'].zfill(2)
    r = resto11(nn, 8)
    dv = 0 if r <= 1 else 11 - r
    op = OPERACAO.get(cart, cart)
    livre = ag + conta + dig[:1] + nn + str(dv) + op + '000'
    cb = codigo_barras('004', v['Vencimento'], v['ValorDocumento'], livre)
    print('\t'.join([str(n), nn, str(dv), nn + '-' + str(dv), ag + ' / ' + conta + '-' + dig, op, livre, cb, linha_digitavel(cb), '']))
