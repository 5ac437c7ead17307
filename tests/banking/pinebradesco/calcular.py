#!/usr/bin/env python3
# Works out the expected slip columns of boletos.tsv from the bank's written rules, apart from the
# program: python3 calcular.py > boletos-esperado.tsv
import os, sys
aqui = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(aqui, ".."))
from digitos import CABECALHO, codigo_barras, ler_casos, linha_digitavel, resto11


print(CABECALHO)
for n, v in ler_casos(os.path.join(aqui, 'boletos.tsv')):
    if len(v['NossoNumero']) > 11:
        print('\t'.join([str(n)] + [''] * 8 + ['Tamanho Máximo do Nosso Número é: 11']))
        continue
    ag, cart, nn = v['Agencia'].zfill(4), v['Carteira'], v['NossoNumero'].zfill(11)
    # Bradesco's digit: modulus 11, weights 2 to 7 over carteira and nosso número; 1 gives "P", 0 gives 0
    r = resto11(cart + nn, 7)
    dv = 'P' if r == 1 else '0' if r == 0 else str(11 - r)
    livre = ag + cart + nn + v['Conta'][-7:].zfill(7) + '0'
    cb = codigo_barras('237', v['Vencimento'], v['ValorDocumento'], livre)
    conta = v['Conta'].zfill(6)
    print('\t'.join([str(n), nn, dv, cart + '/' + nn + '-' + dv, ag + '-' + v['AgenciaDigito'] + '/' + conta + '-' + v['ContaDigito'],
                     cart, livre, cb, linha_digitavel(cb), '']))
