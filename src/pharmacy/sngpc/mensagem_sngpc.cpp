#include "pharmacy/sngpc/mensagem_sngpc.h"

#include "platform/decimal.h"
#include "platform/settings.h"
#include "platform/zip/compactacao.h"
#include "shell/funcoes_sql.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <libxml/tree.h>
#include <libxml/xmlschemas.h>

#include <map>
#include <memory>
#include <span>
#include <vector>

namespace farmacia::sngpc {

namespace {

constexpr const char* kNamespace = "urn:sngpc-schema";

// What an element holds: a group of elements, one element per row of a data set, a column of the
// current row, a constant, or a value of the message (the emitter, the period, the day).
enum class Fonte { Grupo, Repete, Coluna, Constante, Mensagem };
enum class Formato { Texto, Digitos, Data, Quantidade };

// One element of a message, at its nesting level, as the agency's layout lists it. An element with
// a condition is written only when that column of the row is not empty.
struct No {
    int nivel;
    const char* nome;
    Fonte fonte;
    const char* valor = "";
    Formato formato = Formato::Texto;
    const char* seNaoVazio = nullptr;
};

using F = Fonte;
using T = Formato;

const No kMovimento[] = {
    {0, "mensagemSNGPC", F::Grupo},
    {1, "cabecalho", F::Grupo},
    {2, "cnpjEmissor", F::Mensagem, "cnpj", T::Digitos},
    {2, "cpfTransmissor", F::Mensagem, "cpf", T::Digitos},
    {2, "dataInicio", F::Mensagem, "de", T::Data},
    {2, "dataFim", F::Mensagem, "ate", T::Data},
    {1, "corpo", F::Grupo},
    {2, "medicamentos", F::Grupo},
    {3, "entradaMedicamentos", F::Repete, "entradas"},
    {4, "notaFiscalEntradaMedicamento", F::Grupo},
    {5, "numeroNotaFiscal", F::Coluna, "numeronotafiscal"},
    {5, "tipoOperacaoNotaFiscal", F::Constante, "1"},
    {5, "dataNotaFiscal", F::Coluna, "datanotafiscal", T::Data},
    {5, "cnpjOrigem", F::Coluna, "cnpj", T::Digitos},
    {5, "cnpjDestino", F::Mensagem, "cnpj", T::Digitos},
    {4, "medicamentoEntrada", F::Repete, "itensEntrada"},
    {5, "classeTerapeutica", F::Coluna, "classe_terapeutica"},
    {5, "registroMSMedicamento", F::Coluna, "nrm", T::Digitos},
    {5, "numeroLoteMedicamento", F::Coluna, "lote"},
    {5, "quantidadeMedicamento", F::Coluna, "quantidade", T::Quantidade},
    {5, "unidadeMedidaMedicamento", F::Coluna, "un"},
    {4, "dataRecebimentoMedicamento", F::Coluna, "dta_recebe", T::Data},
    {3, "saidaMedicamentoVendaAoConsumidor", F::Repete, "vendas"},
    {4, "tipoReceituarioMedicamento", F::Coluna, "tipo_receita"},
    {4, "numeroNotificacaoMedicamento", F::Coluna, "lancamento"},
    {4, "dataPrescricaoMedicamento", F::Coluna, "data_prescricao", T::Data},
    {4, "prescritorMedicamento", F::Grupo},
    {5, "nomePrescritor", F::Coluna, "nome_prescritor"},
    {5, "numeroRegistroProfissional", F::Coluna, "nro_reg_profissional", T::Digitos},
    {5, "conselhoProfissional", F::Coluna, "conselho_profissional"},
    {5, "UFConselho", F::Coluna, "uf_conselho"},
    {4, "usoMedicamento", F::Coluna, "uso_medicamento"},
    {4, "compradorMedicamento", F::Grupo},
    {5, "nomeComprador", F::Coluna, "nome_comprador"},
    {5, "tipoDocumento", F::Coluna, "tipo_doc_comprador"},
    {5, "numeroDocumento", F::Coluna, "nro_doc_comprador", T::Digitos},
    {5, "orgaoExpedidor", F::Coluna, "orgao_exp_docto"},
    {5, "UFEmissaoDocumento", F::Coluna, "uf_emissao_docto"},
    {4, "pacienteMedicamento", F::Grupo, "", T::Texto, "paciente"},
    {5, "nome", F::Coluna, "paciente"},
    {5, "idade", F::Coluna, "idade"},
    {5, "unidadeIdade", F::Coluna, "unidade_idade"},
    {5, "sexo", F::Coluna, "sexo"},
    {5, "cid", F::Coluna, "cid10"},
    {4, "medicamentoVenda", F::Repete, "itensVenda"},
    {5, "usoProlongado", F::Coluna, "uso_prolongado"},
    {5, "registroMSMedicamento", F::Coluna, "nrm", T::Digitos},
    {5, "numeroLoteMedicamento", F::Coluna, "lote"},
    {5, "quantidadeMedicamento", F::Coluna, "qtd", T::Quantidade},
    {5, "unidadeMedidaMedicamento", F::Coluna, "un"},
    {4, "dataVendaMedicamento", F::Coluna, "data_venda", T::Data},
    {3, "saidaMedicamentoPerda", F::Repete, "perdas"},
    {4, "motivoPerdaMedicamento", F::Coluna, "motivo_perda"},
    {4, "medicamentoPerda", F::Grupo},
    {5, "registroMSMedicamento", F::Coluna, "nrm", T::Digitos},
    {5, "numeroLoteMedicamento", F::Coluna, "lote"},
    {5, "quantidadeMedicamento", F::Coluna, "qtd", T::Quantidade},
    {5, "unidadeMedidaMedicamento", F::Coluna, "un"},
    {4, "dataPerdaMedicamento", F::Coluna, "data_perda", T::Data},
    {2, "insumos", F::Grupo},
};

const No kInventario[] = {
    {0, "mensagemSNGPCInventario", F::Grupo},
    {1, "cabecalho", F::Grupo},
    {2, "cnpjEmissor", F::Mensagem, "cnpj", T::Digitos},
    {2, "cpfTransmissor", F::Mensagem, "cpf", T::Digitos},
    {2, "data", F::Mensagem, "dia", T::Data},
    {1, "corpo", F::Grupo},
    {2, "medicamentos", F::Grupo},
    {3, "entradaMedicamentos", F::Repete, "inventario"},
    {4, "medicamentoEntrada", F::Grupo},
    {5, "classeTerapeutica", F::Coluna, "classe_terapeutica"},
    {5, "registroMSMedicamento", F::Coluna, "nrm", T::Digitos},
    {5, "numeroLoteMedicamento", F::Coluna, "lote"},
    {5, "quantidadeMedicamento", F::Coluna, "quantidade", T::Quantidade},
    {5, "unidadeMedidaMedicamento", F::Coluna, "un"},
    {2, "insumos", F::Grupo},
};

// The data sets, one statement each; an item set belongs to its movement by `lancamento`. Entries
// and sales count when posted, and so do losses (an unposted loss is still a draft).
struct Conjunto {
    const char* nome;
    const char* sql;
    bool deItens;
    const char* movimento;  // how a failure names a row of the set ("" for items: their movement's name)
};

const Conjunto kConjuntos[] = {
    {"entradas",
     "SELECT * FROM entrada1_sngpc WHERE dta_recebe BETWEEN :pDE AND :pATE AND lancado = 'S' ORDER BY lancamento", false,
     "entrada %1"},
    {"itensEntrada",
     "SELECT i.* FROM entrada2_sngpc i JOIN entrada1_sngpc e ON e.lancamento = i.lancamento "
     "WHERE e.dta_recebe BETWEEN :pDE AND :pATE AND e.lancado = 'S' ORDER BY i.lancamento, i.pk",
     true, ""},
    {"vendas", "SELECT * FROM vendas1_sngpc WHERE data_venda BETWEEN :pDE AND :pATE AND lancado = 'S' ORDER BY lancamento",
     false, "venda %1"},
    {"itensVenda",
     "SELECT i.* FROM vendas2_sngpc i JOIN vendas1_sngpc v ON v.lancamento = i.lancamento "
     "WHERE v.data_venda BETWEEN :pDE AND :pATE AND v.lancado = 'S' ORDER BY i.lancamento, i.pk",
     true, ""},
    {"perdas", "SELECT * FROM perdas WHERE data_perda BETWEEN :pDE AND :pATE AND lancado = 'S' ORDER BY lancamento", false,
     "perda %1"},
};

const Conjunto kConjuntoInventario = {"inventario", "SELECT * FROM inventario WHERE quantidade > 0 ORDER BY pk", false,
                                      "linha %1 do inventário"};

struct Dados {
    QHash<QString, QList<QSqlRecord>> linhas;                  // by set
    QHash<QString, QHash<int, QList<QSqlRecord>>> porMovimento;  // item sets by their movement
    QHash<QString, QString> mensagem;                          // the message's own values
    QHash<QString, QString> nomes;                             // set -> how a row is named
};

void lerConjunto(QSqlDatabase db, const Conjunto& c, const funcoes::Parametros& p, Dados& d)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    funcoes::Executa(q, QString::fromUtf8(c.sql), p);
    QList<QSqlRecord> linhas;
    QHash<int, QList<QSqlRecord>>* itens = c.deItens ? &d.porMovimento[QString::fromLatin1(c.nome)] : nullptr;
    int lancamento = -1;
    // the columns read once; each row fills a copy of them (a record of the driver per row costs
    // its field descriptions again)
    const QSqlRecord modelo = q.record();
    const int colunas = modelo.count();
    while (q.next()) {
        QSqlRecord r = modelo;
        for (int k = 0; k < colunas; ++k) r.setValue(k, q.value(k));
        if (itens) {
            if (lancamento < 0) lancamento = r.indexOf(QStringLiteral("lancamento"));
            (*itens)[r.value(lancamento).toInt()].append(std::move(r));
        } else {
            linhas.append(std::move(r));
        }
    }
    d.linhas.insert(QString::fromLatin1(c.nome), linhas);
    d.nomes.insert(QString::fromLatin1(c.nome), QString::fromUtf8(c.movimento));
}

QString semPontuacao(QString s)
{
    s.remove(QLatin1Char('.'));
    s.remove(QLatin1Char('/'));
    s.remove(QLatin1Char('-'));
    return s;
}

struct DocDeleter {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocDeleter>;

class Construtor {
public:
    Construtor(std::span<const No> nos, const Dados& dados)
        : nos_(nos), dados_(dados), indice_(nos.size(), -2), chave_(nos.size(), -2)
    {
    }

    DocPtr construir(int* movimentos)
    {
        DocPtr doc(xmlNewDoc(BAD_CAST "1.0"));
        xmlNodePtr raiz = xmlNewDocNode(doc.get(), nullptr, BAD_CAST nos_[0].nome, nullptr);
        xmlDocSetRootElement(doc.get(), raiz);
        ns_ = xmlNewNs(raiz, BAD_CAST kNamespace, nullptr);
        xmlSetNs(raiz, ns_);
        filhos(raiz, 1, 1, nullptr, QString());
        if (movimentos) *movimentos = movimentos_;
        return doc;
    }

    // The movement an element belongs to, for a failure's text.
    QString movimentoDe(xmlNodePtr n) const
    {
        for (; n; n = n->parent)
            if (auto it = nomeDoNo_.find(n); it != nomeDoNo_.end()) return it->second;
        return {};
    }

private:
    size_t fimDoNo(size_t i) const
    {
        size_t j = i + 1;
        while (j < nos_.size() && nos_[j].nivel > nos_[i].nivel) ++j;
        return j;
    }

    // The column of a node in its rows, looked up once: a node only ever reads rows of the set that
    // encloses it, which share one layout.
    int indiceDe(size_t i, const QSqlRecord& linha, const char* nome)
    {
        if (indice_[i] == -2) indice_[i] = linha.indexOf(QString::fromLatin1(nome));
        return indice_[i];
    }

    QString coluna(size_t i, const QSqlRecord* linha, const char* nome)
    {
        if (!linha) return {};
        const int c = indiceDe(i, *linha, nome);
        const QVariant v = c >= 0 ? linha->value(c) : QVariant();
        return v.isNull() ? QString() : v.toString();
    }

    QString valor(size_t i, const QSqlRecord* linha, const QString& movimento)
    {
        const No& no = nos_[i];
        QString v;
        QVariant bruto;
        switch (no.fonte) {
        case F::Constante: return QString::fromLatin1(no.valor);
        case F::Mensagem: v = dados_.mensagem.value(QString::fromLatin1(no.valor)); break;
        default:
            if (linha) {
                const int c = indiceDe(i, *linha, no.valor);
                if (c >= 0) bruto = linha->value(c);
            }
            v = bruto.isNull() ? QString() : bruto.toString();
        }
        switch (no.formato) {
        case T::Texto: return v;
        case T::Digitos: return semPontuacao(v);
        case T::Data: {
            if (no.fonte == F::Mensagem) return v;
            return bruto.isNull() ? QString() : bruto.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        }
        case T::Quantidade: {
            if (v.isEmpty()) return v;
            const Decimal q = Decimal::fromString(v);
            if (q != q.truncateTo(0))
                throw EMensagemSNGPC(QStringLiteral("%1: a quantidade %2 não é inteira; o SNGPC aceita apenas "
                                                    "quantidades inteiras.")
                                         .arg(movimento, q.toStringBR(2)));
            return q.toString(0);
        }
        }
        return v;
    }

    xmlNodePtr novo(xmlNodePtr pai, const char* nome, const QString* texto)
    {
        if (!texto) return xmlNewChild(pai, ns_, BAD_CAST nome, nullptr);
        return xmlNewTextChild(pai, ns_, BAD_CAST nome, BAD_CAST texto->toUtf8().constData());
    }

    // The elements of level `nivel` from index i on, under `pai`, for the current row.
    size_t filhos(xmlNodePtr pai, size_t i, int nivel, const QSqlRecord* linha, const QString& movimento)
    {
        while (i < nos_.size() && nos_[i].nivel == nivel) {
            const No& no = nos_[i];
            const size_t fim = fimDoNo(i);
            if (no.fonte == F::Repete) {
                const QString conjunto = QString::fromLatin1(no.valor);
                const QString nomeMov = dados_.nomes.value(conjunto);
                const QList<QSqlRecord> vazio;
                const QList<QSqlRecord>* linhas = &vazio;
                if (auto it = dados_.linhas.find(conjunto); it != dados_.linhas.end() && !it->isEmpty()) {
                    linhas = &*it;
                } else if (auto p = dados_.porMovimento.find(conjunto); p != dados_.porMovimento.end() && linha) {
                    if (auto m = p->find(linha->value(QStringLiteral("lancamento")).toInt()); m != p->end()) linhas = &*m;
                }
                for (const QSqlRecord& r : *linhas) {
                    xmlNodePtr e = novo(pai, no.nome, nullptr);
                    QString mov = movimento;
                    if (!nomeMov.isEmpty()) {
                        if (chave_[i] == -2) {
                            chave_[i] = r.indexOf(QStringLiteral("lancamento"));
                            if (chave_[i] < 0) chave_[i] = r.indexOf(QStringLiteral("pk"));
                        }
                        const QString chave = chave_[i] >= 0 ? r.value(chave_[i]).toString() : QString();
                        mov = nomeMov.arg(chave);
                        nomeDoNo_[e] = mov;
                        ++movimentos_;
                    }
                    filhos(e, i + 1, nivel + 1, &r, mov);
                }
            } else if (no.fonte == F::Grupo) {
                if (!no.seNaoVazio || !coluna(i, linha, no.seNaoVazio).isEmpty()) {
                    xmlNodePtr e = novo(pai, no.nome, nullptr);
                    filhos(e, i + 1, nivel + 1, linha, movimento);
                }
            } else {
                const QString texto = valor(i, linha, movimento);
                novo(pai, no.nome, &texto);
            }
            i = fim;
        }
        return i;
    }

    std::span<const No> nos_;
    const Dados& dados_;
    xmlNsPtr ns_ = nullptr;
    int movimentos_ = 0;
    std::map<xmlNodePtr, QString> nomeDoNo_;
    std::vector<int> indice_;  // per node: its column in its rows (-2 not looked up yet, -1 none)
    std::vector<int> chave_;   // per repeated node: the column naming its rows
};

// The schema set, compiled once per folder and kept.
xmlSchemaPtr schema(const QString& pasta)
{
    static QMutex trava;
    static std::map<QString, xmlSchemaPtr> cache;
    QMutexLocker l(&trava);
    if (auto it = cache.find(pasta); it != cache.end()) return it->second;
    const QByteArray arquivo = QFile::encodeName(QDir(pasta).filePath(QStringLiteral("sngpc.xsd")));
    xmlSchemaParserCtxtPtr ctx = xmlSchemaNewParserCtxt(arquivo.constData());
    xmlSchemaSetParserStructuredErrors(ctx, [](void*, xmlError*) {}, nullptr);
    xmlSchemaPtr s = ctx ? xmlSchemaParse(ctx) : nullptr;
    if (ctx) xmlSchemaFreeParserCtxt(ctx);
    if (!s) throw EMensagemSNGPC(QStringLiteral("Não foi possível ler os schemas do SNGPC em %1.").arg(pasta));
    cache.emplace(pasta, s);
    return s;
}

struct ErroValidacao {
    xmlNodePtr no = nullptr;
    QString texto;
};

void validar(xmlDoc* doc, const Construtor& c)
{
    xmlSchemaValidCtxtPtr v = xmlSchemaNewValidCtxt(schema(PastaSchemas()));
    QList<ErroValidacao> erros;
    xmlSchemaSetValidStructuredErrors(
        v,
        [](void* dados, xmlError* e) {
            auto* lista = static_cast<QList<ErroValidacao>*>(dados);
            lista->append({static_cast<xmlNodePtr>(e->node), QString::fromUtf8(e->message).trimmed()});
        },
        &erros);
    const int r = xmlSchemaValidateDoc(v, doc);
    xmlSchemaFreeValidCtxt(v);
    if (r == 0) return;
    QStringList linhas;
    for (const ErroValidacao& e : erros) {
        const QString mov = c.movimentoDe(e.no);
        linhas << (mov.isEmpty() ? e.texto : mov + QStringLiteral(": ") + e.texto);
    }
    if (linhas.isEmpty()) linhas << QStringLiteral("erro indefinido");
    throw EMensagemSNGPC(QStringLiteral("A mensagem do SNGPC não passou na validação e não foi enviada:\n") +
                         linhas.join(QLatin1Char('\n')));
}

Mensagem montar(std::span<const No> nos, const Dados& dados, const QString& nomeBase)
{
    Construtor c(nos, dados);
    Mensagem m;
    m.nomeBase = nomeBase;
    DocPtr doc = c.construir(&m.movimentos);
    validar(doc.get(), c);
    xmlChar* buf = nullptr;
    int tam = 0;
    xmlDocDumpFormatMemoryEnc(doc.get(), &buf, &tam, "ISO-8859-1", 0);
    if (!buf) throw EMensagemSNGPC(QStringLiteral("Não foi possível gravar a mensagem do SNGPC em ISO-8859-1."));
    m.xml = QByteArray(reinterpret_cast<const char*>(buf), tam);
    xmlFree(buf);
    return m;
}

QString digitosMensagem(const QString& s) { return semPontuacao(s); }

QByteArray lerArquivo(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EMensagemSNGPC(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(arquivo, f.errorString()));
    return f.readAll();
}

}  // namespace

Emitente LerEmitente(QSqlDatabase db, int estacao, int loja)
{
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("SELECT emitente_cnpj, cpf_responsavel, email_transmissao, senha_transmissao "
                                    "FROM parametros_nota WHERE estacao = :pE AND loja = :pL"),
                     {{QStringLiteral(":pE"), estacao}, {QStringLiteral(":pL"), loja}});
    if (!q.next())
        throw EMensagemSNGPC(QStringLiteral("A estação %1 não tem parâmetros para a loja %2.").arg(estacao).arg(loja));
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
}

Mensagem MontarMovimento(QSqlDatabase db, const Emitente& emitente, const QDate& de, const QDate& ate)
{
    Dados d;
    const funcoes::Parametros p{{QStringLiteral(":pDE"), de}, {QStringLiteral(":pATE"), ate}};
    for (const Conjunto& c : kConjuntos) lerConjunto(db, c, p, d);
    d.mensagem = {{QStringLiteral("cnpj"), digitosMensagem(emitente.cnpj)},
                  {QStringLiteral("cpf"), digitosMensagem(emitente.cpfResponsavel)},
                  {QStringLiteral("de"), de.toString(QStringLiteral("yyyy-MM-dd"))},
                  {QStringLiteral("ate"), ate.toString(QStringLiteral("yyyy-MM-dd"))}};
    return montar(kMovimento, d,
                  QStringLiteral("sngpc_") + de.toString(QStringLiteral("ddMMyy")) + QLatin1Char('a') +
                      ate.toString(QStringLiteral("ddMMyy")));
}

Mensagem MontarInventario(QSqlDatabase db, const Emitente& emitente, const QDate& dia)
{
    Dados d;
    lerConjunto(db, kConjuntoInventario, {}, d);
    d.mensagem = {{QStringLiteral("cnpj"), digitosMensagem(emitente.cnpj)},
                  {QStringLiteral("cpf"), digitosMensagem(emitente.cpfResponsavel)},
                  {QStringLiteral("dia"), dia.toString(QStringLiteral("yyyy-MM-dd"))}};
    return montar(kInventario, d, QStringLiteral("sngpc_inventario_inicial") + dia.toString(QStringLiteral("ddMMyy")));
}

QString PastaEnviados()
{
    const QString pasta = QDir(platform::dataDir()).filePath(QStringLiteral("arquivos_Enviados"));
    QDir().mkpath(pasta);
    return pasta;
}

QString PastaSchemas()
{
    const QString v = platform::Settings::value(QStringLiteral("Farmacia"), QStringLiteral("PastaSchemasSNGPC")).toString();
    if (!v.isEmpty()) return v;
    const QByteArray fonte = qgetenv("QVR_SOURCE_DIR");
    if (!fonte.isEmpty()) return QString::fromLocal8Bit(fonte) + QStringLiteral("/data/schemas/sngpc");
    return QStringLiteral(QVR_DADOS_FARMACIA "/schemas/sngpc");
}

ArquivosMensagem Gravar(const Mensagem& m, const QString& pasta)
{
    QDir().mkpath(pasta);
    ArquivosMensagem a{QDir(pasta).filePath(m.nomeBase + QStringLiteral(".xml")),
                       QDir(pasta).filePath(m.nomeBase + QStringLiteral(".zip"))};
    QSaveFile f(a.xml);
    if (!f.open(QIODevice::WriteOnly) || f.write(m.xml) != m.xml.size() || !f.commit())
        throw EMensagemSNGPC(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(a.xml, f.errorString()));
    QString erro;
    if (!UFuncoesGerais::CompactarArquivos(a.zip, {a.xml}, &erro))
        throw EMensagemSNGPC(QStringLiteral("Não foi possível compactar o arquivo %1: %2").arg(a.xml, erro));
    return a;
}

QString MD5Arquivo(const QString& arquivo)
{
    return QString::fromLatin1(QCryptographicHash::hash(lerArquivo(arquivo), QCryptographicHash::Md5).toHex().toUpper());
}

QString MD5Base64Arquivo(const QString& arquivo)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(lerArquivo(arquivo).toBase64(), QCryptographicHash::Md5).toHex().toUpper());
}

}  // namespace farmacia::sngpc
