#include "invoicing/nfse/rps.h"

#include "platform/gravacao_inteira.h"
#include "platform/cp1252.h"
#include "platform/exception.h"
#include "shell/funcoes_sql.h"
#include "shell/funcoes_texto.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QSqlQuery>
#include <QSqlRecord>

#include <functional>

namespace nfse {

namespace {

const QString kConsumidorRps = QStringLiteral("CONSUMIDOR");

using LinhaRps = QVariantMap;

QList<LinhaRps> lerRps(QSqlDatabase db, const QString& sql, const funcoes::Parametros& ps)
{
    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q, sql, ps);
    QList<LinhaRps> r;
    while (q.next()) {
        LinhaRps l;
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i) l.insert(rec.fieldName(i).toLower(), q.value(i));
        r.append(l);
    }
    return r;
}

Currency moedaRps(const QVariant& v)
{
    bool ok = false;
    const Currency c = Currency::fromString(v.toString().trimmed(), &ok);
    return ok ? c : Currency();
}

QString textoRps(const LinhaRps& l, const char* coluna) { return l.value(QString::fromLatin1(coluna)).toString(); }
QString dataRps(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
QString documentoRps(const QString& t) { return funcoes::TiraLetra(t, QStringLiteral(",./- ")); }

// One record: its fields joined by "|", closed by "|" when the record asks it, then CR LF.
struct RegistroRps {
    QStringList campos;
    bool barraFinal = true;
    QByteArray bytes() const
    {
        QString l = campos.join(QLatin1Char('|'));
        if (barraFinal) l += QLatin1Char('|');
        return Cp1252::encode(l + QStringLiteral("\r\n"));
    }
};

struct SomasRps {
    Currency total, iss, deducoes, issRetido, federais;
    int r20 = 0, r30 = 0;
    QDate primeira, ultima;
};

// The discrimination of an invoice, or the problem that leaves it out.
std::optional<QString> discriminacaoRps(const LinhaRps& nota, const QList<LinhaRps>& linhas, QString* problema)
{
    const QString numero = textoRps(nota, "numero");
    if (linhas.isEmpty()) {
        *problema = QStringLiteral("Discriminação do Serviço não informada, nota  nº: ") + numero;
        return std::nullopt;
    }
    QString d = DiscriminacaoTituloRps();
    const QString codigo = textoRps(linhas.first(), "codigo_servico_municipio");
    for (const LinhaRps& l : linhas) {
        if (textoRps(l, "codigo_servico_municipio") != codigo) {
            *problema = QStringLiteral("Você não pode informar Dois Códigos distintos de Serviço na nota de serviço , nota  nº: ") + numero;
            return std::nullopt;
        }
        const QString nome = textoRps(l, "nome_servico");
        const QString unitario = ValorRps(moedaRps(l.value(QStringLiteral("valor"))));
        const QString curto = CurtoRps(moedaRps(l.value(QStringLiteral("valor"))));
        const QString qtd = CurtoRps(moedaRps(l.value(QStringLiteral("qtd"))));
        d += QStringLiteral("\\\\") + nome + QString(std::max<qsizetype>(0, 51 - nome.size()), QLatin1Char(' ')) + unitario +
             QString(std::max<qsizetype>(0, 11 - curto.size()), QLatin1Char(' ')) + qtd +
             QString(std::max<qsizetype>(0, 14 - qtd.size()), QLatin1Char(' ')) + ValorRps(moedaRps(l.value(QStringLiteral("valor_total"))));
    }
    for (int i = 1; i <= 8; ++i) {
        const QString obs = nota.value(QStringLiteral("obs%1").arg(i)).toString();
        if (!obs.trimmed().isEmpty()) d += QStringLiteral("\\\\") + obs;
    }
    return d;
}

// Record 20 of an invoice, or nothing when it is left out (its problem added).
std::optional<RegistroRps> registro20Rps(const OpcoesRps& o, const LinhaRps& nota, const QString& discriminacao, const LinhaRps& tomador,
                                         QStringList& problemas, QStringList& invalidos)
{
    const QString numero = textoRps(nota, "numero");
    const Currency deducoes = moedaRps(nota.value(QStringLiteral("valor_deducoes")));
    QStringList c{QStringLiteral("20"),
                  QStringLiteral("RPS"),
                  numero,
                  QStringLiteral("A"),
                  dataRps(nota.value(QStringLiteral("emissao")).toDate()),
                  textoRps(nota, "iss_retido") == QLatin1String("S") ? QStringLiteral("SIM") : QStringLiteral("NAO"),
                  textoRps(nota, "codigo_servico_municipio"),
                  discriminacao,
                  ValorRps(moedaRps(nota.value(QStringLiteral("valor_total_nfse")))),
                  ValorRps(deducoes),
                  deducoes > Currency() ? textoRps(nota, "discriminacao_deducao") : QString(),
                  ValorRps(moedaRps(nota.value(QStringLiteral("valor_base_calculo")))),
                  ValorRps(moedaRps(nota.value(QStringLiteral("aliquota_iss")))),
                  ValorRps(moedaRps(nota.value(QStringLiteral("valor_iss")))),
                  ValorRps(moedaRps(nota.value(QStringLiteral("valor_iss_retido"))))};
    const bool consumidor = textoRps(tomador, "nome") == kConsumidorRps;
    const bool fisica = textoRps(tomador, "pessoa") == QLatin1String("F");
    if (!consumidor && documentoRps(textoRps(tomador, "cnpj")) == documentoRps(o.cnpjEmitente) && !documentoRps(o.cnpjEmitente).isEmpty()) {
        problemas << QStringLiteral("Nota Contendo Cnpj igual do Destinatnatario e do emitente, nota  nº: ") + numero;
        return std::nullopt;
    }
    QString documento = consumidor ? kConsumidorRps : documentoRps(textoRps(tomador, fisica ? "cpf" : "cnpj"));
    if (!consumidor && !documento.isEmpty()) {
        const QString digitos = funcoes::RetornaSomenteNumeros(documento);
        if (!(fisica ? funcoes::ValidaCPF(digitos) : funcoes::ValidaCNPJ(digitos)))
            invalidos << textoRps(tomador, "nome") + QStringLiteral("  ") + textoRps(tomador, fisica ? "cpf" : "cnpj");
    }
    c << documento << textoRps(tomador, "nome").left(60);
    const QString endereco = textoRps(tomador, "endereco");
    c << (endereco.isEmpty() ? textoRps(tomador, "tipo_endereco").left(60) : QStringLiteral("RUA"));
    auto comFalta = [&](const QString& valor, const QString& marca, const QString& problema, bool tambemConsumidor) {
        if (!valor.trimmed().isEmpty()) return valor.left(60);
        if (consumidor && !tambemConsumidor) return valor.left(60);
        problemas << problema + numero;
        return marca;
    };
    c << comFalta(endereco, QStringLiteral("S/ENDERECO"), QStringLiteral("Nota sem endereço do destinatario, nota  nº: "), false);
    const QString num = textoRps(tomador, "numero");
    c << (num == QLatin1String("0") ? (consumidor ? QString() : QStringLiteral("S/NUMERO")) : num);
    c << QString();
    c << comFalta(textoRps(tomador, "bairro"), QStringLiteral("S/BAIRRO"), QStringLiteral("Nota sem bairro do destinatario, nota  nº: "), false);
    c << comFalta(textoRps(tomador, "nome_cidade"), QStringLiteral("S/CIDADE"), QStringLiteral("Nota sem cidade do destinatario, nota  nº: "), true);
    const QString estado = textoRps(tomador, "nome_estado");
    if (estado.trimmed().isEmpty()) {
        problemas << QStringLiteral("Nota sem estado, nota  nº: ") + numero;
        return std::nullopt;
    }
    const QString cep = textoRps(tomador, "cep");
    if (!consumidor && cep.trimmed().isEmpty()) {
        problemas << QStringLiteral("Nota sem CEP, nota  nº: ") + numero;
        return std::nullopt;
    }
    c << estado.left(2) << QString(cep).remove(QLatin1Char('-')).left(8) << QString() << QString();
    if (!consumidor)
        for (const QString& v : o.localServico) c << v;
    c << textoRps(tomador, "email").left(120) << QString() << QString();
    return RegistroRps{c};
}

QList<RegistroRps> registros30Rps(const LinhaRps& nota)
{
    const QString zero = ValorRps(Currency());
    auto r = [&nota](const char* imposto, const char* taxa, const char* valor) {
        return RegistroRps{{QStringLiteral("30"), QString::fromLatin1(imposto), ValorRps(moedaRps(nota.value(QString::fromLatin1(taxa)))),
                            ValorRps(moedaRps(nota.value(QString::fromLatin1(valor))))}};
    };
    return {r("COFINS", "cofins", "valor_cofins"),
            RegistroRps{{QStringLiteral("30"), QStringLiteral("CSLL"), zero, zero}},
            RegistroRps{{QStringLiteral("30"), QStringLiteral("INSS"), zero, zero}},
            r("IR", "ir", "valor_ir"),
            r("PIS", "pis", "valor_pis")};
}

RegistroRps registro10Rps(const OpcoesRps& o, const SomasRps& s)
{
    const QString tipo = QString::number(o.tipoTributacao);
    return RegistroRps{{QStringLiteral("10"), documentoRps(o.cnpjEmitente).rightJustified(14, QLatin1Char('0')), dataRps(s.primeira),
                        dataRps(s.ultima), tipo, o.tipoTributacao == 4 ? dataRps(o.adesaoSimples) : QString(),
                        o.tipoTributacao == 4 || o.tipoTributacao == 6 ? ValorRps(o.aliquotaIssEmitente) : QString(), QStringLiteral("2.00")},
                       false};
}

RegistroRps registro90Rps(const SomasRps& s)
{
    return RegistroRps{{QStringLiteral("90"), funcoes::StrZero(s.r20, 5), ValorRps(s.total), ValorRps(s.iss), ValorRps(s.deducoes),
                        ValorRps(s.issRetido), funcoes::StrZero(s.r30, 5), ValorRps(s.federais)}};
}

}  // namespace

QString ValorRps(Currency v) { return v.toString(2).replace(QLatin1Char('.'), QLatin1Char(',')); }

QString CurtoRps(Currency v)
{
    QString t = v.toString(4);
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString DiscriminacaoTituloRps()
{
    return QStringLiteral("Descrição") + QString(42, QLatin1Char(' ')) + QStringLiteral("Valor UN") + QString(5, QLatin1Char(' ')) +
           QStringLiteral("QTD") + QString(7, QLatin1Char(' ')) + QStringLiteral("Valor Total");
}

ResultadoRps ConferirOpcoesRps(const OpcoesRps& o)
{
    ResultadoRps r;
    auto recusa = [&r](const QString& m, const char* foco) {
        r.recusa = m;
        r.foco = QString::fromLatin1(foco);
        return r;
    };
    if (o.porNumero) {
        if (o.numeroInicial <= 0) return recusa(QStringLiteral("Número inicial de nota incorreto!"), "nIni");
        if (o.numeroFinal <= 0) return recusa(QStringLiteral("Número Final de nota incorreto!"), "nFim");
        if (o.numeroFinal < o.numeroInicial) return recusa(QStringLiteral("Número inicial da nota não pode ser maior que o Final!"), "nIni");
    } else {
        if (!o.dataInicial.isValid()) return recusa(QStringLiteral("Período incorreto!"), "DataIni");
        if (!o.dataFinal.isValid()) return recusa(QStringLiteral("Período incorreto!"), "DataFim");
        if (o.dataFinal < o.dataInicial) return recusa(QStringLiteral("Periodo nvalido !"), "DataIni");
    }
    if (o.pasta.trimmed().isEmpty()) return recusa(QStringLiteral("Caminho não foi informado !"), "Caminho");
    if (!QDir(o.pasta).exists())
        return recusa(QStringLiteral("A Pasta:\r\n\r\n") + o.pasta + QStringLiteral("\r\n\r\nNão Existe !"), "Caminho");
    return r;
}

ResultadoRps GerarArquivoRps(QSqlDatabase db, const OpcoesRps& o, const QDateTime& agora)
{
    ResultadoRps r = ConferirOpcoesRps(o);
    if (!r.recusa.isEmpty()) return r;
    const QString cond = o.porNumero ? QStringLiteral("n.numero between :pA and :pB") : QStringLiteral("n.emissao between :pA and :pB");
    const funcoes::Parametros ps = o.porNumero ? funcoes::Parametros{{QStringLiteral(":pA"), o.numeroInicial}, {QStringLiteral(":pB"), o.numeroFinal}}
                                               : funcoes::Parametros{{QStringLiteral(":pA"), o.dataInicial}, {QStringLiteral(":pB"), o.dataFinal}};
    const QList<LinhaRps> notas = lerRps(db, QStringLiteral("select n.* from notaservico n where ") + cond + QStringLiteral(" order by n.numero"), ps);
    if (notas.isEmpty()) {
        r.recusa = QStringLiteral("Nenhuma nota de Serviço encontrada no ntervalo informado");
        r.foco = QStringLiteral("confirmar");
        return r;
    }
    QHash<int, QList<LinhaRps>> linhas;
    for (const LinhaRps& l : lerRps(db, QStringLiteral("select s.* from notaservico2 s join notaservico n on n.numero = s.numero_servico where ") + cond +
                                            QStringLiteral(" order by s.numero_servico, s.pk"),
                                    ps))
        linhas[l.value(QStringLiteral("numero_servico")).toInt()].append(l);
    QHash<int, LinhaRps> tomadores;
    for (const LinhaRps& t : lerRps(db, QStringLiteral("select c.codigo, c.nome, c.pessoa, c.cpf, c.cnpj, c.tipo_endereco, c.endereco, c.numero, "
                                                       "c.bairro, c.nome_cidade, c.nome_estado, c.cep, c.email from clientes c where c.codigo in "
                                                       "(select n.codigo_cliente from notaservico n where ") + cond + QStringLiteral(")"),
                                    ps))
        tomadores.insert(t.value(QStringLiteral("codigo")).toInt(), t);

    SomasRps s;
    QByteArray corpo;
    for (const LinhaRps& nota : notas) {
        const int numero = nota.value(QStringLiteral("numero")).toInt();
        // A cancelled invoice is no RPS of the municipality's any more: written again it would go
        // as a valid one, and its row would read "Gerada".
        if (nota.value(QStringLiteral("status_rps")).toString().trimmed() == QLatin1String("1") ||
            nota.value(QStringLiteral("status")).toString().trimmed() == QLatin1String("Cancelada")) {
            r.problemas << QStringLiteral("Nota cancelada, nota  nº: %1").arg(numero);
            continue;
        }
        QString problema;
        const auto discriminacao = discriminacaoRps(nota, linhas.value(numero), &problema);
        if (!discriminacao) {
            r.problemas << problema;
            continue;
        }
        const auto r20 = registro20Rps(o, nota, *discriminacao, tomadores.value(nota.value(QStringLiteral("codigo_cliente")).toInt()), r.problemas,
                                       r.documentosInvalidos);
        if (!r20) continue;
        corpo += r20->bytes();
        ++s.r20;
        for (const RegistroRps& r30 : registros30Rps(nota)) {
            corpo += r30.bytes();
            ++s.r30;
        }
        const QDate emissao = nota.value(QStringLiteral("emissao")).toDate();
        if (!s.primeira.isValid() || emissao < s.primeira) s.primeira = emissao;
        if (!s.ultima.isValid() || emissao > s.ultima) s.ultima = emissao;
        s.total += moedaRps(nota.value(QStringLiteral("valor_total_nfse")));
        s.iss += moedaRps(nota.value(QStringLiteral("valor_iss")));
        s.deducoes += moedaRps(nota.value(QStringLiteral("valor_deducoes")));
        s.issRetido += moedaRps(nota.value(QStringLiteral("valor_iss_retido")));
        s.federais += moedaRps(nota.value(QStringLiteral("valor_cofins"))) + moedaRps(nota.value(QStringLiteral("valor_pis"))) +
                      moedaRps(nota.value(QStringLiteral("valor_ir")));
        r.escritas << numero;
    }
    const QString faixa = o.porNumero ? QStringLiteral("%1_%2").arg(o.numeroInicial).arg(o.numeroFinal)
                                      : o.dataInicial.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('_') + o.dataFinal.toString(QStringLiteral("yyyyMMdd"));
    const QString nome = QDir(o.pasta).filePath(QStringLiteral("ArquivoNFSe_") + faixa + QStringLiteral(".txt"));
    QSaveFile arquivo(nome);  // a temporary beside it, renamed when complete
    if (!arquivo.open(QIODevice::WriteOnly)) throw Exception(platform::MensagemNaoGravado(nome));
    arquivo.write(registro10Rps(o, s).bytes());
    arquivo.write(corpo);
    arquivo.write(registro90Rps(s).bytes());
    if (!platform::TudoNoDisco(arquivo) || !arquivo.commit()) throw Exception(platform::MensagemNaoGravado(nome));
    r.arquivo = nome;

    if (!r.problemas.isEmpty()) {
        const QString problemas =
            QDir(o.pastaDados).filePath(QStringLiteral("ProblemasLayout") + agora.toString(QStringLiteral("ddMMyyyyHHmmss")));
        QSaveFile p(problemas);
        if (p.open(QIODevice::WriteOnly)) {
            p.write(Cp1252::encode(r.documentosInvalidos.join(QStringLiteral("\r\n")) + QStringLiteral("\r") + r.problemas.join(QStringLiteral("\r"))));
            if (platform::TudoNoDisco(p) && p.commit()) r.arquivoProblemas = problemas;
        }
        // the RPS file stands: only the list of the problems (shown above it) is missing
        if (r.arquivoProblemas.isEmpty()) r.erroProblemas = platform::MensagemNaoGravado(problemas);
    }
    if (!r.escritas.isEmpty()) {
        QStringList numeros;
        for (int n : r.escritas) numeros << QString::number(n);
        funcoes::ExecuteSQL(QStringLiteral("update notaservico set status = 'Gerada' where numero = any(cast(:pNums as integer[]))"),
                            {{QStringLiteral(":pNums"), QStringLiteral("{") + numeros.join(QLatin1Char(',')) + QStringLiteral("}")}}, db);
    }
    return r;
}

}  // namespace nfse
