#!/usr/bin/env python3
# Works out the expected slip columns of boletos.tsv from the bank's written rules, apart from the
# program: python3 calcular.py > esperado.tsv
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from digitos import CABECALHO, codigo_barras, ler_casos, linha_digitavel

print(CABECALHO)
for n, v in ler_casos(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "boletos.tsv")):
    conta = v['Conta'].zfill(8)
    a, b = str(int(conta + v['ContaDigito'])), str(int(v['NossoNumero']))
    if len(a) > 8:
        # refused rather than cut: a slip to another account
        print('\t'.join([str(n)] + [''] * 8 + ['A conta com dígito "%s" não cabe nas 8 posições do nosso número da Cecred' % (conta + v['ContaDigito'])]))
        continue
    if len(b) > 9:
        print('\t'.join([str(n)] + [''] * 8 + ['O nosso número "%s" não cabe nas 9 posições do nosso número da Cecred' % v['NossoNumero'].zfill(17)]))
        continue
    nn17 = a.zfill(8) + b.zfill(9)
    soma, peso = 0, 9
    for ch in reversed(nn17):
        soma += int(ch) * peso
        peso = 9 if peso == 2 else peso - 1
    r = soma % 11
    dv = '1' if r == 10 else str(r)
    cart = v['Carteira'].zfill(2)
    livre = str(int(v['Convenio'])).zfill(6)[:6] + nn17 + cart
    cb = codigo_barras('085', v['Vencimento'], v['ValorDocumento'], livre)
    box = v['Agencia'].zfill(4) + '-' + v['AgenciaDigito'] + '/' + str(int(conta)) + '-' + v['ContaDigito']
    print('\t'.join([str(n), v['NossoNumero'].zfill(17), dv, nn17, box, cart, livre, cb, linha_digitavel(cb), '']))
