#include "shell/principal/tarefas/xml_contador.h"

#include "platform/exception.h"
#include "platform/zip/compactacao.h"
#include "platform/settings.h"
#include "shell/email/enviaemail.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>


#include <algorithm>

namespace UFuncoesGerais {

namespace {

const char* kPastas[] = {"", "SAT", "NFe", "NFCe"};
const char* kNomes[] = {"", "SAT", "NFe", "NFCe"};

bool vazio(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }
QByteArray aparado(const QVariant& v) { return v.toString().trimmed().toUtf8(); }

// A name that came from the database stays a name: no folders, no way out of the base folder.
QString nomeSeguro(const QString& nome)
{
    QString n = QFileInfo(QString(nome).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName().trimmed();
    if (n == QLatin1String(".") || n == QLatin1String("..")) n.clear();
    return n;
}

}  // namespace

PeriodoXml PeriodoMesAnterior(const QDate& hoje)
{
    const QDate inicio = QDate(hoje.year(), hoje.month(), 1).addMonths(-1);
    return {inicio, inicio.addMonths(1).addDays(-1)};
}

QString TagPeriodoXml(const PeriodoXml& p)
{
    return QStringLiteral("_De_") + p.inicio.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral("_Ate_") +
           p.fim.toString(QStringLiteral("ddMMyyyy"));
}

std::vector<ArquivoXml> ArquivosXML(QSqlDatabase db, int tipo, const PeriodoXml& p)
{
    std::vector<ArquivoXml> r;
    const QString tag = TagPeriodoXml(p);
    const funcoes::Parametros periodo = {{QStringLiteral(":ini"), p.inicio}, {QStringLiteral(":fim"), p.fim}};
    auto pasta = [&](const char* sub) { return QString::fromLatin1(kPastas[tipo]) + QLatin1Char('/') + QLatin1String(sub) + QLatin1Char('/') + tag; };
    QSqlQuery q(db);
    if (tipo == 1) {
        funcoes::Executa(q, QStringLiteral("SELECT numero, numero_cfe, xml_transmitido, xml_cancelado, estacao, lancado "
                                           "FROM vendas1 WHERE np = 'S' AND emissao BETWEEN :ini AND :fim ORDER BY numero"),
                         periodo);
        while (q.next()) {
            const qint64 cfe = q.value(1).toLongLong();
            const QString n = cfe != 0 ? QString::number(cfe) : q.value(0).toString();
            const QString caixa = QStringLiteral("Caixa") + QString::number(q.value(4).toInt());
            r.push_back({pasta("Transmitidas"), caixa + QStringLiteral("_CFe-") + n + QStringLiteral(".xml"), aparado(q.value(2))});
            if (q.value(5).toString() == QLatin1String("N") && !q.value(3).isNull())
                r.push_back({pasta("Canceladas"), caixa + QStringLiteral("_CFeCancelado-") + n + QStringLiteral(".xml"),
                             aparado(q.value(3))});
        }
    } else if (tipo == 2) {
        funcoes::Executa(q, QStringLiteral("SELECT cancela, arquivo_cancelado, nome_arquivo, arquivo_transmitido FROM nota1 "
                                           "WHERE emissao BETWEEN :ini AND :fim ORDER BY numero"),
                         periodo);
        while (q.next()) {
            const QString nome = nomeSeguro(q.value(2).toString());
            if (nome.isEmpty()) continue;
            if (q.value(0).toString() == QLatin1String("S"))
                r.push_back({pasta("Canceladas"), QStringLiteral("NFeCancelada-") + nome, aparado(q.value(1))});
            else
                r.push_back({pasta("Transmitidas"), QStringLiteral("NFe-") + nome, aparado(q.value(3))});
        }
    } else if (tipo == 3) {
        struct Linha {
            qint64 inicio, fim;
            QString status;
            QByteArray xml;
        };
        std::vector<Linha> linhas;
        funcoes::Executa(q, QStringLiteral("SELECT v.xml_transmitido, v.xml_cancelado, v.xml_gerado, v.numero_cfe, nin.xml, "
                                           "nin.numero_inicio, nin.numero_fim FROM vendas1 v LEFT JOIN "
                                           "numeracao_inutilizada_nfce nin ON nin.numero_inicio = v.numero_cfe AND "
                                           "nin.numero_fim = v.numero_cfe WHERE v.np = 'N' AND v.numero_cfe > 0 AND "
                                           "v.emissao BETWEEN :ini AND :fim"),
                         periodo);
        while (q.next()) {
            Linha l{q.value(5).isNull() ? q.value(3).toLongLong() : q.value(5).toLongLong(),
                    q.value(6).isNull() ? 0 : q.value(6).toLongLong(), QString(), QByteArray()};
            const bool transmitido = !vazio(q.value(0)), cancelado = !vazio(q.value(1)), gerado = !vazio(q.value(2)),
                       inutilizado = !vazio(q.value(4));
            if (gerado && !transmitido && !cancelado && !inutilizado) l.status = QStringLiteral("GERADA");
            else if (transmitido && !cancelado && !inutilizado) l.status = QStringLiteral("TRANSMITIDA"), l.xml = aparado(q.value(0));
            else if (cancelado) l.status = QStringLiteral("CANCELADA"), l.xml = aparado(q.value(1));
            else if (inutilizado) l.status = QStringLiteral("INUTILIZADA"), l.xml = aparado(q.value(4));
            linhas.push_back(l);
        }
        funcoes::Executa(q, QStringLiteral("SELECT nin.xml, nin.numero_inicio, nin.numero_fim FROM numeracao_inutilizada_nfce nin "
                                           "WHERE nin.data::date BETWEEN :ini AND :fim AND NOT EXISTS (SELECT 1 FROM vendas1 v "
                                           "WHERE v.numero_cfe = nin.numero_inicio AND v.numero_cfe = nin.numero_fim)"),
                         periodo);
        while (q.next())
            linhas.push_back({q.value(1).toLongLong(), q.value(2).toLongLong(), QStringLiteral("INUTILIZADA"), aparado(q.value(0))});
        std::stable_sort(linhas.begin(), linhas.end(), [](const Linha& a, const Linha& b) { return a.inicio < b.inicio; });
        for (const Linha& l : linhas) {
            // The authority's newer copy is not asked for here: the stored document goes.
            if (l.status == QLatin1String("TRANSMITIDA"))
                r.push_back({pasta("Transmitidas"), QStringLiteral("CFe-%1.xml").arg(l.inicio), l.xml});
            else if (l.status == QLatin1String("CANCELADA"))
                r.push_back({pasta("Canceladas"), QStringLiteral("CFeCancelado-%1.xml").arg(l.inicio), l.xml});
            else if (l.status == QLatin1String("INUTILIZADA"))
                r.push_back({pasta("Inutilizadas"), QStringLiteral("CFeInutilizada-%1_%2.xml").arg(l.inicio).arg(l.fim), l.xml});
            // a document generated but never sent is not archived
        }
    }
    return r;
}

QString ArquivoZipXML(const QString& base, int tipo, const PeriodoXml& p)
{
    return QDir(base).filePath(QStringLiteral("ArquivosXML_") + QLatin1String(kNomes[tipo]) + TagPeriodoXml(p) +
                               QStringLiteral(".zip"));
}

EnviarArquivoXml EnviarPorEmail(QSqlDatabase db)
{
    return [db](const QString& destinatario, const QString& assunto, const QString& corpo, const QString& anexo, int cliente) {
        return EnviaEmail(destinatario, assunto, corpo, anexo, cliente, false, false, db);
    };
}

QString PastaEnvioXml() { return QDir(platform::dataDir()).filePath(QStringLiteral("Envio")); }

bool GeraArquivosXML(QSqlDatabase db, int tipo, int codigoCliente, const PeriodoXml& p, const QString& destinatario,
                     const QString& base, const EnviarArquivoXml& enviar)
{
    if (tipo < 1 || tipo > 3) return false;
    try {
        const QString pastaBase = base.isEmpty() ? PastaEnvioXml() : base;
        const std::vector<ArquivoXml> arquivos = ArquivosXML(db, tipo, p);
        if (arquivos.empty()) return false;
        const QString tag = TagPeriodoXml(p);
        QDir raiz(pastaBase);
        for (const char* sub : {"Transmitidas", "Canceladas", "Inutilizadas"}) {
            if (tipo != 3 && QLatin1String(sub) == QLatin1String("Inutilizadas")) continue;
            raiz.mkpath(QString::fromLatin1(kPastas[tipo]) + QLatin1Char('/') + QLatin1String(sub) + QLatin1Char('/') + tag);
        }
        QStringList escritos;
        for (const ArquivoXml& a : arquivos) {
            const QString caminho = raiz.filePath(a.pasta + QLatin1Char('/') + a.nome);
            QFile f(caminho);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(a.conteudo) != a.conteudo.size())
                throw Exception(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(caminho));
            escritos << caminho;
        }
        const QString zip = ArquivoZipXML(pastaBase, tipo, p);
        QString erroZip;
        if (!CompactarArquivos(zip, escritos, &erroZip) || !QFile::exists(zip)) {
            funcoes::Erro(QStringLiteral("Erro ao compactar xmls, verifique se os xmls estão na pasta de armazenamento."));
            return false;
        }
        const QString nome = QLatin1String(kNomes[tipo]);
        const QString corpo = QStringLiteral("Arquivos XMLs %1, período de %2 Até %3")
                                  .arg(nome, p.inicio.toString(QStringLiteral("dd/MM/yyyy")),
                                       p.fim.toString(QStringLiteral("dd/MM/yyyy")));
        try {
            return enviar && enviar(destinatario.trimmed(), QStringLiteral("Arquivos ") + nome, corpo, zip, codigoCliente);
        } catch (const std::exception& e) {
            funcoes::Erro(QStringLiteral("Ocorreu um erro no momento de Enviar o(s) e-mail(s)!\nErro: ") +
                          QString::fromUtf8(e.what()));
            return false;
        }
    } catch (const std::exception& e) {
        funcoes::Alerta(funcoes::MensagemErroUsuario(e));
        return false;
    }
}

std::vector<int> ExecutarEnvioContador(QSqlDatabase db, const QString& email, const QDate& hoje, const QString& base,
                                       const EnviarArquivoXml& enviar)
{
    std::vector<int> feitos;
    if (email.trimmed().size() <= 3) return feitos;
    const PeriodoXml p = PeriodoMesAnterior(hoje);
    try {
        for (int tipo = 1; tipo <= 3; ++tipo) {
            const funcoes::Parametros k = {{QStringLiteral(":pNome"), QString::number(tipo)},
                                           {QStringLiteral(":pMes"), hoje.month()},
                                           {QStringLiteral(":pAno"), hoje.year()}};
            if (funcoes::ValorSQL(QStringLiteral("SELECT 1 FROM relatorio_automatico WHERE nome = :pNome AND "
                                                 "extract(month from data_geracao) = :pMes AND extract(year from "
                                                 "data_geracao) = :pAno LIMIT 1"),
                                  k, db)
                    .isValid())
                continue;
            if (!GeraArquivosXML(db, tipo, 0, p, email, base, enviar)) continue;
            funcoes::ExecuteSQL(QStringLiteral("INSERT INTO relatorio_automatico (nome, data_geracao, mes_referencia, gerado) "
                                               "VALUES (:pNome, :pData, :pRef, 'S')"),
                                {k[0], {QStringLiteral(":pData"), hoje}, {QStringLiteral(":pRef"), p.inicio.month()}}, db);
            feitos.push_back(tipo);
        }
    } catch (const std::exception& e) {
        funcoes::Alerta(QStringLiteral("Envio de xmls automáticamente falhou, envie manualmente!\nErro: ") +
                        QString::fromUtf8(e.what()));
    }
    return feitos;
}

void EnviaDadosContator(QSqlDatabase db, const QString& email)
{
    if (email.trimmed().size() <= 3) return;
    const QString origem = db.connectionName();
    QThread* t = QThread::create([origem, email] {
        const QString nome = QStringLiteral("contador-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        {
            QSqlDatabase propria = QSqlDatabase::cloneDatabase(origem, nome);
            if (!propria.open()) {
                funcoes::Alerta(QStringLiteral("Envio de xmls automáticamente falhou, envie manualmente!\nErro: ") +
                                propria.lastError().text());
            } else {
                ExecutarEnvioContador(propria, email, QDate::currentDate(), QString(), EnviarPorEmail(propria));
                propria.close();
            }
        }
        QSqlDatabase::removeDatabase(nome);
    });
    QObject::connect(t, &QThread::finished, t, &QObject::deleteLater);
    t->start();
}

}  // namespace UFuncoesGerais
