#!/usr/bin/env bash
# Makes the certificates of the trust-folder tests into the folder given as argument (RSA-2048,
# SHA-256):
#
#   raiz.pem raiz.key                 a root the tests pin ("AC RAIZ TESTE")
#   ac.pem ac.key ac.der              an intermediate issued by it ("AC EMISSORA TESTE")
#   ac-curta.pem                      an intermediate valid for one day ("AC CURTA TESTE")
#   fornecedor.pem/.pfx               leaf "FORNECEDOR TESTE LTDA:12345678000195" issued by ac, CNPJ
#                                     otherName, key usage for signatures
#   fornecedor-curta.pfx              the same name issued by ac-curta, valid a year
#   fornecedor-cifra.pem              the same name issued by ac, its key only for encipherment
#   falsa.pem/.pfx                    self-made look-alike: the same subject and CNPJ, self-signed
#   outra-raiz.pem                    a root nobody pinned ("AC RAIZ ESTRANHA")
#   ac-estranha.pem                   an intermediate issued by outra-raiz
#   servidor.pem servidor.key         TLS server for 127.0.0.1 issued by ac, the file holding the
#                                     server and ac (the chain the server sends)
#   cadeia.p7b                        PKCS#7 bundle of raiz and ac (DER)
#   pfx-senha.txt                     password of the PFX files
set -euo pipefail

OUT=${1:?usage: make_trust_certs.sh <folder>}
mkdir -p "$OUT"
cd "$OUT"
umask 077
OPENSSL=${OPENSSL:-openssl}
SENHA=$($OPENSSL rand -hex 12)
printf '%s' "$SENHA" > pfx-senha.txt

cat > ext.cnf <<'CNF'
[ ext_ca ]
basicConstraints = critical, CA:true
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
[ ext_folha ]
basicConstraints = CA:false
keyUsage = critical, digitalSignature, nonRepudiation, keyEncipherment
extendedKeyUsage = clientAuth, emailProtection
subjectAltName = otherName:2.16.76.1.3.3;UTF8:12345678000195
[ ext_cifra ]
basicConstraints = CA:false
keyUsage = critical, keyEncipherment
subjectAltName = otherName:2.16.76.1.3.3;UTF8:12345678000195
[ ext_servidor ]
basicConstraints = CA:false
keyUsage = critical, digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = IP:127.0.0.1, DNS:localhost
CNF

raiz() { # <name> <CN>
  $OPENSSL req -x509 -newkey rsa:2048 -sha256 -nodes -keyout "$1.key" -out "$1.pem" -days 3650 \
    -subj "/C=BR/O=ICP-Brasil/CN=$2" -addext "basicConstraints=critical,CA:true" \
    -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
}
emitir() { # <name> <subject> <issuer> <days> <extension>
  $OPENSSL req -new -newkey rsa:2048 -sha256 -nodes -keyout "$1.key" -out "$1.csr" -subj "$2" 2>/dev/null
  $OPENSSL x509 -req -in "$1.csr" -CA "$3.pem" -CAkey "$3.key" -CAcreateserial -days "$4" -sha256 \
    -extfile ext.cnf -extensions "$5" -out "$1.pem" 2>/dev/null
}
pfx() { # <name> [chain]
  $OPENSSL pkcs12 -export -in "$1.pem" -inkey "$1.key" -out "$1.pfx" -passout "pass:$SENHA" \
    -certpbe AES-256-CBC -keypbe AES-256-CBC -macalg sha256
}

raiz raiz "AC RAIZ TESTE"
emitir ac "/C=BR/O=ICP-Brasil/CN=AC EMISSORA TESTE" raiz 1825 ext_ca
$OPENSSL x509 -in ac.pem -outform DER -out ac.der
emitir ac-curta "/C=BR/O=ICP-Brasil/CN=AC CURTA TESTE" raiz 1 ext_ca
emitir fornecedor "/C=BR/O=ICP-Brasil/CN=FORNECEDOR TESTE LTDA:12345678000195" ac 365 ext_folha
pfx fornecedor
emitir fornecedor-curta "/C=BR/O=ICP-Brasil/CN=FORNECEDOR TESTE LTDA:12345678000195" ac-curta 365 ext_folha
pfx fornecedor-curta
emitir fornecedor-cifra "/C=BR/O=ICP-Brasil/CN=FORNECEDOR TESTE LTDA:12345678000195" ac 365 ext_cifra
$OPENSSL req -x509 -newkey rsa:2048 -sha256 -nodes -keyout falsa.key -out falsa.pem -days 365 \
  -subj "/C=BR/O=ICP-Brasil/CN=FORNECEDOR TESTE LTDA:12345678000195" \
  -addext "subjectAltName=otherName:2.16.76.1.3.3;UTF8:12345678000195" \
  -addext "keyUsage=critical,digitalSignature,nonRepudiation" 2>/dev/null
pfx falsa
raiz outra-raiz "AC RAIZ ESTRANHA"
emitir ac-estranha "/C=BR/O=ICP-Brasil/CN=AC ESTRANHA" outra-raiz 1825 ext_ca
emitir servidor-folha "/CN=127.0.0.1" ac 365 ext_servidor
cat servidor-folha.pem ac.pem > servidor.pem
cp servidor-folha.key servidor.key
$OPENSSL crl2pkcs7 -nocrl -certfile raiz.pem -certfile ac.pem -outform DER -out cadeia.p7b
rm -f ./*.csr ./*.srl
