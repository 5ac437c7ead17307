#!/usr/bin/env python3
# Works out the expected slip columns of boletos.tsv from the bank's written rules, apart from the
# program: python3 calcular.py > esperado.tsv
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from digitos import CABECALHO, asbace, codigo_barras, ler_casos, linha_digitavel, mod10, resto11

print(CABECALHO)
for n, v in ler_casos(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "boletos.tsv")):
    ag, conta, dig, modal = v['Agencia'].zfill(3), v['Conta'].zfill(6), v['ContaDigito'], v['Modalidade']
    nn = v['NossoNumero'].zfill(12)
    cart = v['Carteira'].zfill(3)
    # the nosso número's own digit is the base modulo 11 over carteira and nosso número
    r = resto11(cart + nn)
    dv = 0 if r <= 1 else 11 - r
    chave = '000' + ag + conta + dig + modal + str(int(nn)).zfill(6) + '070'
    chave += asbace(chave)
    c = str(int(conta)).zfill(6)
    grupos = []
    while len(c) > 3:
        grupos.insert(0, c[-3:])
        c = c[:-3]
    grupos.insert(0, c)
    cb = codigo_barras('070', v['Vencimento'], v['ValorDocumento'], chave)
    print('\t'.join([str(n), nn, str(dv), chave[13:25], '000-' + ag + '.' + '.'.join(grupos) + '-' + dig, cart, chave, cb, linha_digitavel(cb), '']))
