#!/usr/bin/env python3
# Works out the expected slip columns of boletos.tsv from the bank's written rules, apart from the
# program: python3 calcular.py > boletos-esperado.tsv
import os, sys
aqui = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(aqui, ".."))
from digitos import CABECALHO, codigo_barras, ler_casos, linha_digitavel, mod10


def digito(doc):
    # Banco Original's: modulus 10, weights 2, 1 from the right, a character that is not a digit as 0
    return str(mod10(''.join(c if c.isdigit() else '0' for c in doc)))


print(CABECALHO)
for n, v in ler_casos(os.path.join(aqui, 'boletos.tsv')):
    ag, nn = v['Agencia'].zfill(4), v['NossoNumero'].zfill(10)
    cart = v['Carteira'].zfill(3) if v['Carteira'].isdigit() else v['Carteira']
    dv = digito(ag + cart + nn)
    # the box is refused for any carteira but 121 and 110 (a "4" is held as "004")
    if cart not in ('121', '110'):
        print('\t'.join([str(n), nn, dv] + [''] * 6 + ['Carteira Inválida.  Utilize "121 ou 110"']))
        continue
    livre = ag + {'D': '110', '4': '110', '6': '121'}.get(cart, cart).zfill(3) + v['Operacao'].zfill(7) + nn + dv
    cb = codigo_barras('604', v['Vencimento'], v['ValorDocumento'], livre)
    print('\t'.join([str(n), nn, dv, ag + v['AgenciaDigito'] + '/' + cart + '/' + nn + '-' + dv, ag + v['AgenciaDigito'] + '/' + v['CodigoCedente'],
                     cart, livre, cb, linha_digitavel(cb), '']))
