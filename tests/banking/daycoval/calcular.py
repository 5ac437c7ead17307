#!/usr/bin/env python3
# Works out the expected slip columns of boletos.tsv from the bank's written rules, apart from the
# program: python3 calcular.py > boletos-esperado.tsv
import os, sys
aqui = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(aqui, ".."))
from digitos import CABECALHO, codigo_barras, ler_casos, linha_digitavel, mod10

SEM_AGENCIA = "116 117 119 134 135 136 104 147 105 212 166 113 126 131 145 150 168".split()

print(CABECALHO)
for n, v in ler_casos(os.path.join(aqui, 'boletos.tsv')):
    ag, cart, nn = v['Agencia'].zfill(4), v['Carteira'], v['NossoNumero'].zfill(10)
    # modulus 10 over carteira and number for Itau's list of carteiras, else over agency, carteira and number
    dv = str(mod10((cart if cart in SEM_AGENCIA else ag + cart) + nn))
    livre = ag + cart + v['Operacao'] + nn + dv
    if len(livre) != 25:
        print('\t'.join([str(n)] + [''] * 8 + ['Título 1: o campo livre do código de barras do banco Banco Daycoval tem %d '
                                                        'caracteres em vez de 25 dígitos: "%s"' % (len(livre), livre)]))
        continue
    cb = codigo_barras('707', v['Vencimento'], v['ValorDocumento'], livre)
    print('\t'.join([str(n), nn, dv, cart + '/' + nn + '-' + dv, ag + '-' + v['AgenciaDigito'] + '/' + v['Conta'] + '-' + v['ContaDigito'],
                     cart, livre, cb, linha_digitavel(cb), '']))
