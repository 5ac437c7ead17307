#!/usr/bin/env python3
# Works out the expected slip columns of boletos.tsv from the bank's written rules, apart from the
# program: python3 calcular.py > boletos-esperado.tsv
import os, sys
aqui = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(aqui, ".."))
from digitos import CABECALHO, codigo_barras, ler_casos, linha_digitavel, mod10


print(CABECALHO)
for n, v in ler_casos(os.path.join(aqui, 'boletos.tsv')):
    if len(v['NossoNumero']) > 8:
        print('\t'.join([str(n)] + [''] * 8 + ['Tamanho Máximo do Nosso Número é: 8']))
        continue
    ag, conta, cart, nn = v['Agencia'].zfill(4), v['Conta'].zfill(5), v['Carteira'], v['NossoNumero'].zfill(8)
    # Itaú's slip, carteira 109: modulus 10 over agency, account, carteira and nosso número
    dv = str(mod10(ag + conta + cart + nn))
    livre = cart + nn + dv + ag + conta + v['ContaDigito'] + '000'
    cb = codigo_barras('341', v['Vencimento'], v['ValorDocumento'], livre)
    print('\t'.join([str(n), nn, dv, cart + '/' + nn + '-' + dv, ag + '/' + conta + '-' + v['ContaDigito'], cart, livre, cb, linha_digitavel(cb), '']))
