#include "pharmacy/sngpc/mensagem_sngpc.h"

#include "platform/gravacao_inteira.h"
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
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryFile>
#include <QVariant>

#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlsave.h>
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

// The movement sets, one statement each, read row by row as the message is written: a set with
// items reads them in the same statement (the movement's columns, the marker `qvr_itens`, the
// item's columns), so a movement and its items come together. Entries and sales count when
// posted, and so do losses (an unposted loss is still a draft).
struct Conjunto {
    const char* nome;
    const char* sql;
    const char* itens;      // the set of the movement's items ("" for none)
    const char* movimento;  // how a failure names a row of the set
};

const Conjunto kConjuntos[] = {
    {"entradas",
     "SELECT e.*, NULL AS qvr_itens, i.* FROM entrada1_sngpc e LEFT JOIN entrada2_sngpc i ON i.lancamento = e.lancamento "
     "WHERE e.dta_recebe BETWEEN :pDE AND :pATE AND e.lancado = 'S' ORDER BY e.lancamento, i.pk",
     "itensEntrada", "entrada %1"},
    {"vendas",
     "SELECT v.*, NULL AS qvr_itens, i.* FROM vendas1_sngpc v LEFT JOIN vendas2_sngpc i ON i.lancamento = v.lancamento "
     "WHERE v.data_venda BETWEEN :pDE AND :pATE AND v.lancado = 'S' ORDER BY v.lancamento, i.pk",
     "itensVenda", "venda %1"},
    {"perdas", "SELECT * FROM perdas WHERE data_perda BETWEEN :pDE AND :pATE AND lancado = 'S' ORDER BY lancamento", "",
     "perda %1"},
};

const Conjunto kConjuntosInventario[] = {
    {"inventario", "SELECT * FROM inventario WHERE quantidade > 0 ORDER BY pk", "", "linha %1 do inventário"}};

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

// The rows of one movement set as they come: each movement with its items.
class LeitorConjunto {
public:
    LeitorConjunto(QSqlDatabase db, const Conjunto& c, const funcoes::Parametros& p) : q_(db), comItens_(*c.itens)
    {
        q_.setForwardOnly(true);
        funcoes::Executa(q_, QString::fromUtf8(c.sql), p);
        // the columns read once; each row fills a copy of them (a record of the driver per row costs
        // its field descriptions again)
        const QSqlRecord r = q_.record();
        const int marca = comItens_ ? r.indexOf(QStringLiteral("qvr_itens")) : r.count();
        for (int k = 0; k < r.count(); ++k) {
            if (k < marca) movimento_.append(r.field(k));
            else if (k > marca) item_.append(r.field(k));
        }
        marca_ = marca;
        chave_ = movimento_.indexOf(QStringLiteral("lancamento"));
        chaveItem_ = item_.indexOf(QStringLiteral("lancamento"));
        temLinha_ = q_.next();
    }

    // The next movement and its items; false at the end of the set.
    bool proximo(QSqlRecord& movimento, QList<QSqlRecord>& itens)
    {
        itens.clear();
        if (!temLinha_) return false;
        movimento = movimento_;
        for (int k = 0; k < movimento_.count(); ++k) movimento.setValue(k, q_.value(k));
        const QVariant chave = chave_ >= 0 ? movimento.value(chave_) : QVariant();
        for (;;) {
            if (comItens_ && !q_.isNull(marca_ + 1 + chaveItem_)) {
                QSqlRecord i = item_;
                for (int k = 0; k < item_.count(); ++k) i.setValue(k, q_.value(marca_ + 1 + k));
                itens.append(std::move(i));
            }
            temLinha_ = q_.next();
            if (!temLinha_ || !comItens_ || chave_ < 0 || q_.value(chave_) != chave) break;
        }
        return true;
    }

private:
    QSqlQuery q_;
    bool comItens_;
    QSqlRecord movimento_, item_;
    int marca_ = 0, chave_ = -1, chaveItem_ = -1;
    bool temLinha_ = false;
};

// Writes the message as its movements are read: the document's frame (every element outside the
// movements, each movement set a comment where its elements go) is built and written by libxml2
// once, and each movement is built alone, written in its place with the same encoder, and freed. The
// bytes are those of the whole document written at once. A movement set's elements are the only
// children of their parent, so a message with no movement at all is the frame without the comments.
class Construtor {
public:
    Construtor(std::span<const No> nos, std::span<const Conjunto> conjuntos, const QHash<QString, QString>& mensagem)
        : nos_(nos), conjuntos_(conjuntos), mensagem_(mensagem), indice_(nos.size(), -2), chave_(nos.size(), -2)
    {
    }

    // Writes the message to `saida`; answers the number of movements.
    int escrever(QSqlDatabase db, const funcoes::Parametros& p, QIODevice& saida)
    {
        DocPtr doc(xmlNewDoc(BAD_CAST "1.0"));
        const QByteArray moldura = quadro(doc.get(), true);
        const xmlCharEncodingHandlerPtr latin1 = xmlFindCharEncodingHandler("ISO-8859-1");
        xmlOutputBufferPtr out = xmlOutputBufferCreateIO(
            [](void* d, const char* b, int n) -> int {
                return static_cast<QIODevice*>(d)->write(b, n) == n ? n : -1;
            },
            nullptr, &saida, latin1);
        if (!out) throw EMensagemSNGPC(QStringLiteral("Não foi possível gravar a mensagem do SNGPC em ISO-8859-1."));
        struct Fecha {
            xmlOutputBufferPtr o;
            ~Fecha() { xmlOutputBufferClose(o); }
        } fecha{out};
        qsizetype de = 0;
        for (size_t k = 0; k < secoes_.size(); ++k) {
            const QByteArray marca = marcaDe(k);
            const qsizetype ate = moldura.indexOf(marca, de);
            bruto(out, saida, moldura.mid(de, ate - de));
            de = ate + marca.size();
            const Secao& sec = secoes_[k];
            LeitorConjunto leitor(db, sec.conjunto, p);
            QSqlRecord linha;
            QList<QSqlRecord> itens;
            itens_ = &itens;
            itensDe_ = QString::fromLatin1(sec.conjunto.itens);
            while (leitor.proximo(linha, itens)) {
                const No& no = nos_[sec.no];
                xmlNodePtr e = xmlNewDocNode(doc.get(), ns_, BAD_CAST no.nome, nullptr);
                const QString mov = nomeDe(sec.no, sec.conjunto, linha);
                filhos(e, sec.no + 1, no.nivel + 1, &linha, mov);
                xmlNodeDumpOutput(out, doc.get(), e, 0, 0, "ISO-8859-1");
                xmlFreeNode(e);
                if (out->error) throw EMensagemSNGPC(QStringLiteral("Não foi possível gravar a mensagem do SNGPC."));
            }
            itens_ = nullptr;
        }
        if (movimentos_ == 0) {
            // no movement: the frame as the document has it, its empty parents closed in place
            if (xmlOutputBufferFlush(out) < 0 || !saida.seek(0))
                throw EMensagemSNGPC(QStringLiteral("Não foi possível gravar a mensagem do SNGPC."));
            DocPtr vazio(xmlNewDoc(BAD_CAST "1.0"));
            const QByteArray b = quadro(vazio.get(), false);
            if (saida.write(b) != b.size()) throw EMensagemSNGPC(QStringLiteral("Não foi possível gravar a mensagem do SNGPC."));
            if (auto* f = qobject_cast<QFileDevice*>(&saida)) f->resize(b.size());
            return 0;
        }
        bruto(out, saida, moldura.mid(de));
        return movimentos_;
    }

    // The movement the k-th movement element of the document names, for a failure's text.
    QString nomeDoMovimento(int k) const
    {
        if (k < 0 || size_t(k) >= nomes_.size()) return {};
        return QString::fromUtf8(conjuntos_[nomes_[size_t(k)].first].movimento).arg(nomes_[size_t(k)].second);
    }
    // The depth (the root 1) of the movements' elements.
    int profundidadeDosMovimentos() const { return secoes_.empty() ? -1 : nos_[secoes_.front().no].nivel + 1; }

private:
    struct Secao {
        size_t no;
        const Conjunto& conjunto;
    };

    static QByteArray marcaDe(size_t k) { return "<!--qvr-movimentos-" + QByteArray::number(qulonglong(k)) + "-->"; }

    // The document without its movements, written by libxml2: with a comment per movement set, or
    // without (a message of no movement).
    QByteArray quadro(xmlDoc* doc, bool comMarcas)
    {
        marcas_ = comMarcas;
        secoes_.clear();
        xmlNodePtr raiz = xmlNewDocNode(doc, nullptr, BAD_CAST nos_[0].nome, nullptr);
        xmlDocSetRootElement(doc, raiz);
        ns_ = xmlNewNs(raiz, BAD_CAST kNamespace, nullptr);
        xmlSetNs(raiz, ns_);
        filhos(raiz, 1, 1, nullptr, QString());
        xmlChar* buf = nullptr;
        int tam = 0;
        xmlDocDumpFormatMemoryEnc(doc, &buf, &tam, "ISO-8859-1", 0);
        if (!buf) throw EMensagemSNGPC(QStringLiteral("Não foi possível gravar a mensagem do SNGPC em ISO-8859-1."));
        QByteArray r(reinterpret_cast<const char*>(buf), tam);
        xmlFree(buf);
        return r;
    }

    // Bytes already encoded, after what the encoder holds.
    static void bruto(xmlOutputBufferPtr out, QIODevice& saida, const QByteArray& b)
    {
        if (xmlOutputBufferFlush(out) < 0 || saida.write(b) != b.size())
            throw EMensagemSNGPC(QStringLiteral("Não foi possível gravar a mensagem do SNGPC."));
    }

    const Conjunto* conjuntoDe(const QString& nome) const
    {
        for (const Conjunto& c : conjuntos_)
            if (QString::fromLatin1(c.nome) == nome) return &c;
        return nullptr;
    }

    QString nomeDe(size_t i, const Conjunto& c, const QSqlRecord& r)
    {
        if (chave_[i] == -2) {
            chave_[i] = r.indexOf(QStringLiteral("lancamento"));
            if (chave_[i] < 0) chave_[i] = r.indexOf(QStringLiteral("pk"));
        }
        const QString chave = chave_[i] >= 0 ? r.value(chave_[i]).toString() : QString();
        nomes_.emplace_back(int(&c - conjuntos_.data()), chave.toLongLong());
        ++movimentos_;
        return QString::fromUtf8(c.movimento).arg(chave);
    }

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
        case F::Mensagem: v = mensagem_.value(QString::fromLatin1(no.valor)); break;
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
                if (const Conjunto* c = conjuntoDe(conjunto)) {
                    // a movement set: its place in the frame
                    if (marcas_) {
                        xmlAddChild(pai, xmlNewDocComment(pai->doc, BAD_CAST marcaDe(secoes_.size()).mid(4).chopped(3).constData()));
                        secoes_.push_back({i, *c});
                    }
                } else if (itens_ && conjunto == itensDe_) {
                    for (const QSqlRecord& r : *itens_) {
                        xmlNodePtr e = novo(pai, no.nome, nullptr);
                        filhos(e, i + 1, nivel + 1, &r, movimento);
                    }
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
    std::span<const Conjunto> conjuntos_;
    const QHash<QString, QString>& mensagem_;
    xmlNsPtr ns_ = nullptr;
    bool marcas_ = false;
    std::vector<Secao> secoes_;
    const QList<QSqlRecord>* itens_ = nullptr;  // the current movement's items
    QString itensDe_;                           // and their set
    int movimentos_ = 0;
    std::vector<std::pair<int, qint64>> nomes_;  // per movement in the document: its set and key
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

// The written message read back by the validator as a stream, the movement under the reading
// followed through the elements' starts and ends so that a failure names it. The validator hears
// of an element after us: an end leaves its movement current until the next event.
struct Validacao {
    int profundidade = 0;
    int alvo = -1;        // the movements' depth
    int movimento = -1;   // the movement being read (-1 outside)
    int contados = 0;
    bool saindo = false;  // the current movement's end was read
    QStringList linhas;
    const Construtor* c = nullptr;

    void assentar()
    {
        if (saindo) movimento = -1;
        saindo = false;
    }
};

void validar(QIODevice& arquivo, const Construtor& c)
{
    xmlSchemaValidCtxtPtr v = xmlSchemaNewValidCtxt(schema(PastaSchemas()));
    Validacao estado;
    estado.alvo = c.profundidadeDosMovimentos();
    estado.c = &c;
    xmlSchemaSetValidStructuredErrors(
        v,
        [](void* dados, xmlError* e) {
            auto* s = static_cast<Validacao*>(dados);
            const QString mov = s->c->nomeDoMovimento(s->movimento);
            const QString texto = QString::fromUtf8(e->message).trimmed();
            s->linhas << (mov.isEmpty() ? texto : mov + QStringLiteral(": ") + texto);
        },
        &estado);
    xmlSAXHandler sax{};
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = [](void* d, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int, int,
                            const xmlChar**) {
        auto* s = static_cast<Validacao*>(d);
        s->assentar();
        if (++s->profundidade == s->alvo) s->movimento = s->contados++;
    };
    sax.endElementNs = [](void* d, const xmlChar*, const xmlChar*, const xmlChar*) {
        auto* s = static_cast<Validacao*>(d);
        s->assentar();
        if (s->profundidade-- == s->alvo) s->saindo = true;
    };
    arquivo.seek(0);
    xmlParserInputBufferPtr entrada = xmlParserInputBufferCreateIO(
        [](void* d, char* b, int n) -> int { return int(static_cast<QIODevice*>(d)->read(b, n)); }, nullptr, &arquivo,
        XML_CHAR_ENCODING_NONE);
    const int r = entrada ? xmlSchemaValidateStream(v, entrada, XML_CHAR_ENCODING_NONE, &sax, &estado) : -1;
    xmlSchemaFreeValidCtxt(v);
    if (r == 0) return;
    if (estado.linhas.isEmpty()) estado.linhas << QStringLiteral("erro indefinido");
    throw EMensagemSNGPC(QStringLiteral("A mensagem do SNGPC não passou na validação e não foi enviada:\n") +
                         estado.linhas.join(QLatin1Char('\n')));
}

// The message is put together in a file of the temporary folder.
const QString kSemPastaTemporaria = QStringLiteral("Não foi possível gravar a mensagem do SNGPC na pasta temporária %1. Verifique "
                                                   "se há permissão de gravação nela e espaço livre no disco.");

// Past this size a message stays in its file rather than in memory.
constexpr qint64 kEmMemoria = 1 << 20;

Mensagem montar(QSqlDatabase db, std::span<const No> nos, std::span<const Conjunto> conjuntos,
                const funcoes::Parametros& p, const QHash<QString, QString>& mensagem, const QString& nomeBase)
{
    Construtor c(nos, conjuntos, mensagem);
    Mensagem m;
    m.nomeBase = nomeBase;
    auto arquivo = std::make_shared<QTemporaryFile>();
    if (!arquivo->open())
        throw EMensagemSNGPC(kSemPastaTemporaria.arg(QDir::tempPath()));
    m.movimentos = c.escrever(db, p, *arquivo);
    if (!platform::TudoNoDisco(*arquivo)) throw EMensagemSNGPC(kSemPastaTemporaria.arg(QDir::tempPath()));
    validar(*arquivo, c);
    if (arquivo->size() <= kEmMemoria) {
        arquivo->seek(0);
        m.xml = arquivo->readAll();
    } else {
        m.arquivo = std::move(arquivo);
    }
    return m;
}

QString digitosMensagem(const QString& s) { return semPontuacao(s); }

// The hash of the file's bytes (or of their Base64 text), a block at a time: a block of a multiple
// of three bytes has the Base64 text of its part of the whole.
QString md5(const QString& arquivo, bool base64)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EMensagemSNGPC(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(arquivo, f.errorString()));
    QCryptographicHash h(QCryptographicHash::Md5);
    QByteArray bloco;
    while (!(bloco = f.read(3 << 16)).isEmpty()) h.addData(base64 ? bloco.toBase64() : bloco);
    return QString::fromLatin1(h.result().toHex().toUpper());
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
    const funcoes::Parametros p{{QStringLiteral(":pDE"), de}, {QStringLiteral(":pATE"), ate}};
    const QHash<QString, QString> mensagem = {{QStringLiteral("cnpj"), digitosMensagem(emitente.cnpj)},
                                              {QStringLiteral("cpf"), digitosMensagem(emitente.cpfResponsavel)},
                                              {QStringLiteral("de"), de.toString(QStringLiteral("yyyy-MM-dd"))},
                                              {QStringLiteral("ate"), ate.toString(QStringLiteral("yyyy-MM-dd"))}};
    return montar(db, kMovimento, kConjuntos, p, mensagem,
                  QStringLiteral("sngpc_") + de.toString(QStringLiteral("ddMMyy")) + QLatin1Char('a') +
                      ate.toString(QStringLiteral("ddMMyy")));
}

Mensagem MontarInventario(QSqlDatabase db, const Emitente& emitente, const QDate& dia)
{
    const QHash<QString, QString> mensagem = {{QStringLiteral("cnpj"), digitosMensagem(emitente.cnpj)},
                                              {QStringLiteral("cpf"), digitosMensagem(emitente.cpfResponsavel)},
                                              {QStringLiteral("dia"), dia.toString(QStringLiteral("yyyy-MM-dd"))}};
    return montar(db, kInventario, kConjuntosInventario, {}, mensagem,
                  QStringLiteral("sngpc_inventario_inicial") + dia.toString(QStringLiteral("ddMMyy")));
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

namespace {

// The message's bytes into `destino`, from memory or from its file a block at a time.
bool copiar(const Mensagem& m, QIODevice& destino)
{
    if (!m.arquivo) return destino.write(m.xml) == m.xml.size();
    if (!m.arquivo->seek(0)) return false;
    QByteArray bloco;
    while (!(bloco = m.arquivo->read(1 << 16)).isEmpty())
        if (destino.write(bloco) != bloco.size()) return false;
    return true;
}

}  // namespace

ArquivosMensagem Gravar(const Mensagem& m, const QString& pasta)
{
    QDir().mkpath(pasta);
    ArquivosMensagem a{QDir(pasta).filePath(m.nomeBase + QStringLiteral(".xml")),
                       QDir(pasta).filePath(m.nomeBase + QStringLiteral(".zip"))};
    QSaveFile f(a.xml);
    if (!f.open(QIODevice::WriteOnly) || !copiar(m, f) || !platform::TudoNoDisco(f) || !f.commit())
        throw EMensagemSNGPC(platform::MensagemNaoGravado(a.xml));
    QString erro;
    if (!UFuncoesGerais::CompactarArquivos(a.zip, {a.xml}, &erro)) throw EMensagemSNGPC(erro);
    return a;
}

QString MD5Arquivo(const QString& arquivo)
{
    return md5(arquivo, false);
}

QString MD5Base64Arquivo(const QString& arquivo)
{
    return md5(arquivo, true);
}

}  // namespace farmacia::sngpc
