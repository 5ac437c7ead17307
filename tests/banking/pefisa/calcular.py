#!/usr/bin/env python3
# Works out the expected slip columns of boletos.tsv from the bank's written rules, apart from the
# program: python3 calcular.py > boletos-esperado.tsv
import os, sys
aqui = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(aqui, ".."))
from digitos import CABECALHO, codigo_barras, ler_casos, linha_digitavel, resto11


print(CABECALHO)
for n, v in ler_casos(os.path.join(aqui, 'boletos.tsv')):
    if len(v['NossoNumero']) > 10:
        print('\t'.join([str(n)] + [''] * 8 + ['Tamanho Máximo do Nosso Número é: 10']))
        continue
    # the carteira and nosso número as held: zero-filled by their setters to 2 and 10
    cart, nn = v['Carteira'].zfill(2), v['NossoNumero'].zfill(10)
    # modulus 11, weights 2 to 7 from the right over carteira and nosso número: 1 gives "P", 0 gives 0
    r = resto11(cart + nn, 7)
    dv = 'P' if r == 1 else '0' if r == 0 else str(11 - r)
    livre = ''.join(c for c in v['CodigoCedente'] if c.isdigit()).zfill(12) + nn + cart + ('4' if v['ResponEmissao'] == 'tbCliEmite' else '3')
    cb = codigo_barras('174', v['Vencimento'], v['ValorDocumento'], livre)
    print('\t'.join([str(n), nn, dv, '0' + cart + nn + ' ' + dv, v['Agencia'] + '/' + v['CodigoCedente'], cart, livre, cb, linha_digitavel(cb), '']))
