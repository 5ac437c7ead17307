#include "pharmacy/precos/importacao_abc.h"

#include "fiscal/framework/ssl/dfessl.h"
#include "platform/pg/pgdireto.h"
#include "platform/segredos.h"
#include "platform/settings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

namespace farmacia::precos {

namespace {

const QString kGrupo = QStringLiteral("Farmacia");

QString ajuste(const char* chave) { return platform::Settings::value(kGrupo, QLatin1String(chave)).toString().trimmed(); }

// A value of the answer as text, whether the service wrote it as a string or a number.
QString textoJson(const QJsonObject& o, const char* chave)
{
    const QJsonValue v = o.value(QLatin1String(chave));
    if (v.isString()) return v.toString();
    if (v.isDouble()) return QString::number(v.toDouble(), 'f', -1);
    if (v.isNull() || v.isUndefined()) return {};
    return v.toVariant().toString();
}

int inteiroJson(const QJsonObject& o, const char* chave)
{
    const QJsonValue v = o.value(QLatin1String(chave));
    if (v.isUndefined()) throw EImportacaoABC(QStringLiteral("A resposta do serviço de preços não tem \"%1\".").arg(QLatin1String(chave)));
    bool ok = true;
    const int n = v.isDouble() ? v.toInt() : v.toString().trimmed().toInt(&ok);
    if (!ok) throw EImportacaoABC(QStringLiteral("A resposta do serviço de preços tem \"%1\" inválido.").arg(QLatin1String(chave)));
    return n;
}

const char* const kBusca =
    "SELECT codigo, COALESCE(juros, 0)::text FROM produtos WHERE codigo = $1::bigint "
    "UNION ALL SELECT codigo, COALESCE(juros, 0)::text FROM produtos WHERE $1::bigint IS NULL AND codigo_abc = $2 LIMIT 1";
const char* const kAltera =
    "UPDATE produtos SET nome = $2, apresentacao = $3, medicamento_generico = $4, codigo_abc = $5, ncm = $6, aliquota = '05', "
    "codigo_perfil_fiscal = COALESCE(codigo_perfil_fiscal, 1), codigo_perfil_fiscal_sat = COALESCE(codigo_perfil_fiscal_sat, 1), "
    "custo = $7::numeric, preco_vista = $8::numeric, ml = $9::numeric, juros = $10::numeric, preco_prazo = $11::numeric "
    "WHERE codigo = $1::bigint";
const char* const kInclui =
    "INSERT INTO produtos (codigo, nome, apresentacao, medicamento_generico, codigo_abc, ncm, aliquota, codigo_perfil_fiscal, "
    "codigo_perfil_fiscal_sat, custo, preco_vista, ml, juros, preco_prazo) VALUES ($1::bigint, $2, $3, $4, $5, $6, '05', 1, 1, "
    "$7::numeric, $8::numeric, $9::numeric, 0, $8::numeric) ON CONFLICT (codigo) DO NOTHING RETURNING codigo";

}  // namespace

ContaABC LerContaABC()
{
    ContaABC c{ajuste("ABCUrl"), ajuste("ABCCnpj"), ajuste("ABCCnpjSH"), QString(), ajuste("ABCArquivoCA")};
    const QString protegida = ajuste("ABCSenha");
    if (!protegida.isEmpty()) c.senha = platform::Segredos::revelar(protegida);
    if (c.url.isEmpty() || c.cnpj.isEmpty())
        throw EImportacaoABC(QStringLiteral("O serviço de preços não está configurado (endereço e CNPJ da conta)."));
    return c;
}

void GravarSenhaABC(const QString& senha)
{
    platform::Settings::setValue(kGrupo, QStringLiteral("ABCSenha"), platform::Segredos::proteger(senha));
}

QByteArray CorpoPagina(const ContaABC& conta, int pagina)
{
    auto campo = [](const char* nome, const QString& valor) {
        return QByteArray(nome) + '=' + QUrl::toPercentEncoding(valor);
    };
    return campo("cnpj_cpf", conta.cnpj) + '&' + campo("cnpj_sh", conta.cnpjSoftwareHouse) + '&' + campo("senha", conta.senha) +
           '&' + campo("pagina", QString::number(pagina));
}

PaginaABC LerPagina(const QByteArray& json)
{
    QJsonParseError erro;
    const QJsonDocument d = QJsonDocument::fromJson(json, &erro);
    if (!d.isObject()) throw EImportacaoABC(QStringLiteral("A resposta do serviço de preços não é JSON: ") + erro.errorString());
    const QJsonObject o = d.object();
    PaginaABC p;
    p.totalPaginas = inteiroJson(o, "total_paginas");
    p.totalItens = inteiroJson(o, "total_itens");
    const QJsonValue dados = o.value(QLatin1String("data"));
    if (!dados.isArray()) throw EImportacaoABC(QStringLiteral("A resposta do serviço de preços não tem \"data\"."));
    for (const QJsonValue& v : dados.toArray()) {
        const QJsonObject m = v.toObject();
        // A price the answer lacks would be written as zero over the product's: the page is refused
        // before any of its medicines is written (an empty price is the service's zero).
        for (const char* preco : {"PF_12", "PMC_12", "PF_18", "PMC_18"})
            if (!m.contains(QLatin1String(preco)))
                throw EImportacaoABC(QStringLiteral("A resposta do serviço de preços traz o medicamento %1 (%2) sem \"%3\": "
                                                    "a importação parou antes dele.")
                                         .arg(textoJson(m, "ID_PRODUTO"), textoJson(m, "NOME"), QLatin1String(preco)));
        // A negative price would be sold below nothing, one past the product's columns fails on the
        // server after the page's other medicines were written: refused first, as a missing one.
        static const Decimal limite = Decimal::fromInt(1000000000);
        for (const char* preco : {"PF_12", "PMC_12", "PF_18", "PMC_18"})
            if (const Decimal d = PrecoABC(textoJson(m, preco)); d < Decimal() || d >= limite)
                throw EImportacaoABC(QStringLiteral("A resposta do serviço de preços traz o medicamento %1 (%2) com \"%3\" "
                                                    "de %4, que não é um preço (zero ou mais, menor que 1.000.000.000): a "
                                                    "importação parou antes dele.")
                                         .arg(textoJson(m, "ID_PRODUTO"), textoJson(m, "NOME"), QLatin1String(preco),
                                              textoJson(m, preco)));
        // A key or a text the product's columns cannot take failed on the server, in its words, after
        // the page's first medicines were written: refused first, naming the medicine and what to fix.
        const QString id = textoJson(m, "ID_PRODUTO").trimmed(), ean = textoJson(m, "EAN").trimmed();
        const bool porEan = !ean.isEmpty() && ean != QLatin1String("0");
        const auto recusar = [&](const QString& oQue) {
            return EImportacaoABC(QStringLiteral("A resposta do serviço de preços traz o medicamento %1 (%2) com %3: a importação "
                                                 "parou antes dele.")
                                      .arg(id, textoJson(m, "NOME"), oQue));
        };
        static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,18}$"));
        if (id.size() > 9) throw recusar(QStringLiteral("o código \"%1\", mais longo que os 9 caracteres do código ABC").arg(id));
        if (!digitos.match(porEan ? ean : id).hasMatch())
            throw recusar(porEan ? QStringLiteral("o código de barras \"%1\", que não é um número").arg(ean)
                                 : QStringLiteral("o código \"%1\", que não é um número (sem código de barras, ele é o "
                                                  "código do produto)")
                                       .arg(id));
        if (const QString d = textoJson(m, "DESCRICAO"); d.size() > 45)
            throw recusar(QStringLiteral("a apresentação \"%1\", mais longa que os 45 caracteres do cadastro").arg(d));
        p.medicamentos.append({textoJson(m, "ID_PRODUTO"), textoJson(m, "EAN"), textoJson(m, "NOME"), textoJson(m, "DESCRICAO"),
                               textoJson(m, "ID_TIPO_PRODUTO"), textoJson(m, "NCM"), textoJson(m, "PF_12"),
                               textoJson(m, "PMC_12"), textoJson(m, "PF_18"), textoJson(m, "PMC_18")});
    }
    return p;
}

PaginaABC ClienteABC::Pagina(int pagina)
{
    QByteArray resposta;
    int codigo = 0;
    try {
        TDFeSSL ssl;
        ssl.SetSSLHttpLib(httpWinHttp);
        ssl.SetUseCertificateHTTP(false);
        if (!conta_.arquivoCA.isEmpty()) ssl.SetArquivoCA(conta_.arquivoCA);
        TDFeSSLHttpClass& http = ssl.SSLHttpClass();
        http.Clear();
        http.DataReq = CorpoPagina(conta_, pagina);
        http.MimeType = QStringLiteral("application/x-www-form-urlencoded");
        http.HTTPMethod(QStringLiteral("POST"), conta_.url);
        resposta = http.DataResp;
        codigo = http.HTTPResultCode;
    } catch (const std::exception& e) {
        throw EImportacaoABC(QStringLiteral("Falha ao consultar o serviço de preços: ") + QString::fromUtf8(e.what()));
    }
    if (codigo != 200) throw EImportacaoABC(QStringLiteral("O serviço de preços respondeu com o código HTTP %1.").arg(codigo));
    return LerPagina(resposta);
}

Decimal PrecoABC(const QString& texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty()) return Decimal();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = t.count(QLatin1Char('.')) <= 1;
    const Decimal d = ok ? Decimal::fromString(t, &ok) : Decimal();
    if (!ok) throw EImportacaoABC(QStringLiteral("\"%1\" não é um preço válido.").arg(texto));
    return d;
}

Decimal CentavosMeioPar(Decimal valor)
{
    constexpr __int128 kCentavo = 100000000;  // raw units of 10^-10 in a cent
    const __int128 r = valor.raw();
    __int128 q = r / kCentavo;
    const __int128 resto = r % kCentavo;
    const __int128 absResto = resto < 0 ? -resto : resto;
    if (absResto * 2 > kCentavo || (absResto * 2 == kCentavo && (q % 2 != 0))) q += r < 0 ? -1 : 1;
    return Decimal::fromRaw(q * kCentavo);
}

QString ResultadoImportacao::Mensagem() const
{
    return QStringLiteral("Importação Concluída Com Sucesso !\r\n\r\n%1 Registro(s) Incluso(s)\r\n\r\n%2 Registro(s) Alterado(s)")
        .arg(incluidos)
        .arg(alterados);
}

ResultadoImportacao Importar(QSqlDatabase db, ClienteABC& cliente, bool mesclar, const std::function<void(int, int)>& progresso)
{
    ResultadoImportacao r;
    int posicao = 0;
    for (int pagina = 1, ultima = 1; pagina <= ultima; ++pagina) {
        const PaginaABC p = cliente.Pagina(pagina);
        ultima = p.totalPaginas;
        for (const MedicamentoABC& m : p.medicamentos) {
            const QString ean = m.ean.trimmed();
            const bool porEan = !ean.isEmpty() && ean != QLatin1String("0");
            const std::vector<pgdireto::Valor> chave{porEan ? pgdireto::Valor(ean) : std::nullopt, pgdireto::Valor(m.id.trimmed())};
            pgdireto::Resultado achado = pgdireto::ExecutaPreparado(db, QString::fromLatin1(kBusca), chave);
            const bool generico = m.tipo.trimmed() == QLatin1String("G");
            const Decimal custo = PrecoABC(generico ? m.pf12 : m.pf18);
            const Decimal preco = PrecoABC(generico ? m.pmc12 : m.pmc18);
            const Decimal ml = !preco.isZero() && !custo.isZero() ? CentavosMeioPar(preco * 100 / custo - Decimal::fromInt(100)) : Decimal();
            const QString nome = (mesclar ? m.nome.toUpper() + QLatin1Char(' ') + m.descricao.toUpper() : m.nome.toUpper()).left(100);
            std::vector<pgdireto::Valor> v = {
                QString(),  // the key, below
                nome,
                m.descricao.toUpper(),
                generico ? QStringLiteral("S") : QStringLiteral("N"),
                m.id.trimmed(),
                m.ncm.trimmed().left(8),
                custo.toShortString(),
                preco.toShortString(),
                ml.toShortString(),
            };
            if (achado.vazio()) {
                v[0] = porEan ? ean : m.id.trimmed();
                if (!pgdireto::ExecutaPreparado(db, QString::fromLatin1(kInclui), v).vazio()) {
                    ++r.incluidos;
                } else {
                    // another station's import created it meanwhile: found now, and updated
                    achado = pgdireto::ExecutaPreparado(db, QString::fromLatin1(kBusca), chave);
                    if (achado.vazio())
                        throw EImportacaoABC(QStringLiteral("O medicamento %1 (%2) não foi incluído: o código %3 já é de outro "
                                                            "produto do cadastro.")
                                                 .arg(m.id.trimmed(), m.nome.trimmed(), *v[0]));
                }
            }
            if (!achado.vazio()) {
                v[0] = achado.linhas[0][0];
                const Decimal juros = Decimal::fromString(achado.linhas[0][1].value_or(QStringLiteral("0")));
                const Decimal prazo = juros.isZero() ? preco : CentavosMeioPar(preco + juros * preco / 100);
                v.push_back(juros.isZero() ? QStringLiteral("0") : juros.toShortString());
                v.push_back(prazo.toShortString());
                pgdireto::ExecutaPreparado(db, QString::fromLatin1(kAltera), v);
                ++r.alterados;
            }
            ++posicao;
            if (progresso) progresso(posicao, p.totalItens);
        }
    }
    return r;
}

}  // namespace farmacia::precos
