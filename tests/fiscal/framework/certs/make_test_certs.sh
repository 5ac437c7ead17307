#!/usr/bin/env bash
# Makes the test certificates of the fiscal tests into the folder given as argument:
#
#   ca.pem ca.key                     test certificate authority (RSA-2048, SHA-256, self-signed)
#   server.pem server.key             server for 127.0.0.1 / localhost, issued by the CA
#   server-wrongname.pem/.key         server whose names are not 127.0.0.1
#   server-expired.pem/.key           server whose validity ended in 2021
#   empresa.pem empresa.key           company "EMPRESA TESTE LTDA:12345678000195" with the ICP-Brasil
#                                     CNPJ otherName (2.16.76.1.3.3); serial with the high bit set
#   empresa.pfx                       its PFX, password in pfx-senha.txt (made anew on every run)
#   empresa-sem-senha.pfx             the same without password
#   empresa-legacy.pfx                the same with the legacy algorithms (RC2-40 / 3DES)
#   empresa-cadeia.pfx                the same with the CA certificate before it in the file
#   somente-ext.pem/.pfx              company whose subject has no CNPJ, only the otherName field
#   pessoa.pem/.pfx                   person: holder data otherName (2.16.76.1.3.1) with the CPF
#   outra.pem/.pfx                    company of another CNPJ (98765432000198)
#   venc20.pfx venc10.pfx             company certificates with 20 and 10 days of validity left
#   venc10-outra.pfx                  10 days left, the other CNPJ
#   a3-somente-cert.pfx               certificate without its private key (the key on a token)
#   antigo.pem                        validity ended 31/12/1999 23:59:59 UTC (two-digit UTCTime 99)
#   longo.pem                         validity ends 31/12/2060 23:59:59 UTC (GeneralizedTime)
#   expirado.pfx                      company certificate whose validity ended yesterday
#   futuro.pfx                        company certificate valid only from tomorrow on
#   cn-cnpj.pem/.pfx                  common name only a formatted CNPJ ("06.157.250/0001-16")
#   cn-cpf.pem/.pfx                   common name only a formatted CPF ("904.839.260-86")
#
# Every private key and PFX file is written with mode 0600.
set -euo pipefail

OUT=${1:?usage: make_test_certs.sh <folder>}
mkdir -p "$OUT"
cd "$OUT"
umask 077

OPENSSL=${OPENSSL:-openssl}
SENHA=$($OPENSSL rand -hex 12)
printf '%s' "$SENHA" > pfx-senha.txt

rm -rf ca-db && mkdir -p ca-db && : > ca-db/index.txt
cat > ca.cnf <<CNF
[ ca ]
default_ca = test_ca
[ test_ca ]
dir = ./ca-db
database = \$dir/index.txt
new_certs_dir = \$dir
serial = \$dir/serial
default_md = sha256
policy = policy_any
unique_subject = no
copy_extensions = none
[ policy_any ]
countryName = optional
organizationName = optional
organizationalUnitName = optional
commonName = supplied
[ req ]
distinguished_name = dn
prompt = no
[ dn ]
CN = unused
[ ext_ca ]
basicConstraints = critical, CA:true
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[ ext_server ]
basicConstraints = CA:false
keyUsage = critical, digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = IP:127.0.0.1, DNS:localhost
[ ext_wrongname ]
basicConstraints = CA:false
keyUsage = critical, digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = DNS:wrong.invalid
[ ext_empresa ]
basicConstraints = CA:false
keyUsage = critical, digitalSignature, nonRepudiation, keyEncipherment
extendedKeyUsage = clientAuth, emailProtection
subjectAltName = @alt_empresa
[ alt_empresa ]
otherName.1 = 2.16.76.1.3.4;OCTETSTRING:01011980529982247250000000000000000000000000000000000
otherName.2 = 2.16.76.1.3.2;OCTETSTRING:RESPONSAVEL TESTE
otherName.3 = 2.16.76.1.3.3;OCTETSTRING:12345678000195
otherName.4 = 2.16.76.1.3.7;OCTETSTRING:000000000000
[ ext_outra ]
basicConstraints = CA:false
keyUsage = critical, digitalSignature, nonRepudiation, keyEncipherment
extendedKeyUsage = clientAuth
subjectAltName = otherName:2.16.76.1.3.3;OCTETSTRING:98765432000198
[ ext_simples ]
basicConstraints = CA:false
keyUsage = critical, digitalSignature, nonRepudiation, keyEncipherment
extendedKeyUsage = clientAuth
[ ext_pessoa ]
basicConstraints = CA:false
keyUsage = critical, digitalSignature, nonRepudiation, keyEncipherment
extendedKeyUsage = clientAuth
subjectAltName = otherName:2.16.76.1.3.1;OCTETSTRING:010119805299822472500000000000000000000000000
CNF

# new_key <name>
new_key() { $OPENSSL genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$1.key" 2>/dev/null; }

# issue <name> <subject> <extensions> <serial-hex> <start> <end>
issue() {
    new_key "$1"
    $OPENSSL req -new -key "$1.key" -subj "$2" -config ca.cnf -out "$1.csr"
    printf '%s\n' "$4" > ca-db/serial
    $OPENSSL ca -batch -notext -config ca.cnf -cert ca.pem -keyfile ca.key -extensions "$3" \
        -startdate "$5" -enddate "$6" -in "$1.csr" -out "$1.pem" 2>/dev/null
    rm -f "$1.csr"
}

# utc_days <offset-days>: the ASN.1 time (YYMMDDHHMMSSZ) of now plus the offset
utc_days() { date -u -d "@$(( $(date +%s) + $1 * 86400 ))" +%y%m%d%H%M%SZ; }

NOW=$(utc_days -1)
FAR=$(utc_days 730)

new_key ca
$OPENSSL req -x509 -new -key ca.key -sha256 -days 3650 -subj "/C=BR/O=QVR Testes/CN=AC QVR TESTE RFB v1" \
    -config ca.cnf -extensions ext_ca -out ca.pem

issue server "/CN=127.0.0.1" ext_server 1001 "$NOW" "$FAR"
issue server-wrongname "/CN=wrong.invalid" ext_wrongname 1002 "$NOW" "$FAR"
issue server-expired "/CN=127.0.0.1" ext_server 1003 200101000000Z 210101000000Z
issue empresa "/C=BR/O=ICP-Brasil/OU=Certificado PJ A1/CN=EMPRESA TESTE LTDA:12345678000195" ext_empresa \
    8A2F00C31D4E5B6A "$NOW" "$FAR"
issue somente-ext "/C=BR/O=ICP-Brasil/OU=Certificado PJ A1/CN=EMPRESA EXTENSAO LTDA" ext_empresa 1200AB "$NOW" "$FAR"
issue pessoa "/C=BR/O=ICP-Brasil/OU=Certificado PF A1/CN=FULANO DE TAL, emailAddress=fulano@teste.invalid" ext_pessoa \
    2001 "$NOW" "$FAR"
issue outra "/C=BR/O=ICP-Brasil/CN=OUTRA EMPRESA SA:98765432000198" ext_outra 2002 "$NOW" "$FAR"
issue venc20 "/C=BR/O=ICP-Brasil/CN=EMPRESA TESTE LTDA:12345678000195" ext_empresa 3001 "$NOW" "$(utc_days 20)"
issue venc10 "/C=BR/O=ICP-Brasil/CN=EMPRESA TESTE LTDA:12345678000195" ext_empresa 3002 "$NOW" "$(utc_days 10)"
issue antigo "/C=BR/O=ICP-Brasil/CN=EMPRESA TESTE LTDA:12345678000195" ext_empresa 4001 980101000000Z 991231235959Z
issue longo "/C=BR/O=ICP-Brasil/CN=EMPRESA TESTE LTDA:12345678000195" ext_empresa 4002 "$NOW" 20601231235959Z
issue venc10-outra "/C=BR/O=ICP-Brasil/CN=OUTRA EMPRESA SA:98765432000198" ext_outra 3003 "$NOW" "$(utc_days 10)"
issue expirado "/C=BR/O=ICP-Brasil/CN=EMPRESA TESTE LTDA:12345678000195" ext_empresa 5001 "$(utc_days -30)" "$(utc_days -1)"
issue futuro "/C=BR/O=ICP-Brasil/CN=EMPRESA TESTE LTDA:12345678000195" ext_empresa 5002 "$(utc_days 1)" "$(utc_days 30)"
issue cn-cnpj "/C=BR/O=ICP-Brasil/CN=06.157.250\/0001-16" ext_simples 5003 "$NOW" "$FAR"
issue cn-cpf "/C=BR/O=ICP-Brasil/CN=904.839.260-86" ext_simples 5004 "$NOW" "$FAR"

pfx() { # pfx <out> <cert> <key> <password> [extra args]
    local out=$1 cert=$2 key=$3 pass=$4
    shift 4
    $OPENSSL pkcs12 -export -out "$out" -inkey "$key" -in "$cert" -passout "pass:$pass" "$@"
}
pfx empresa.pfx empresa.pem empresa.key "$SENHA" -name "EMPRESA TESTE LTDA"
pfx empresa-sem-senha.pfx empresa.pem empresa.key ""
pfx empresa-legacy.pfx empresa.pem empresa.key "$SENHA" -legacy
pfx empresa-cadeia.pfx empresa.pem empresa.key "$SENHA" -certfile ca.pem
for n in somente-ext pessoa outra venc20 venc10 venc10-outra expirado futuro cn-cnpj cn-cpf; do
    pfx "$n.pfx" "$n.pem" "$n.key" "$SENHA"
done
$OPENSSL pkcs12 -export -nokeys -in empresa.pem -out a3-somente-cert.pfx -passout pass:

rm -rf ca-db ca.cnf
chmod 600 ./*.key ./*.pfx pfx-senha.txt
chmod 644 ./*.pem
