// The structural check of the NF-e reader: one libxml2 parse by the framework's safe parse (no
// network, no entity substitution, no DTD loading, a DOCTYPE refused).

#include "fiscal/nfe/xml/pcnnfer.h"

#include "fiscal/framework/xmlseguro.h"

#include <QStringEncoder>

#include <libxml/parser.h>

#include <libxml/tree.h>

#include <cstring>
#include <vector>

#include <emmintrin.h>

namespace {

// The longest text of a field: the layout's free texts, and 5000 (its longest, infCpl) for the rest;
// the signer's certificate is not bounded by the layout, only kept sane.
int nfeLimiteCampo(const xmlChar *local)
{
    struct Limite {
        const char *campo;
        int caracteres;
    };
    static constexpr Limite kLimites[] = {
        {"xProd", 120}, {"infAdProd", 500}, {"infAdFisco", 2000}, {"X509Certificate", 65536},
    };
    if (local[0] != 'x' && local[0] != 'i' && local[0] != 'X')
        return 5000;
    for (const Limite &l : kLimites)
        if (xmlStrcmp(local, BAD_CAST l.campo) == 0)
            return l.caracteres;
    return 5000;
}

// The check builds no tree: the parser's own well-formedness checks run, the start tags are only
// counted by their local names, and the layout's bounds are checked as the parse goes, so a document
// past them stops at the first item or field that passes (memory and time bounded by that point).
struct Contagem {
    int nfe = 0;
    int infNFe = 0;
    int det = 0;
    const xmlChar *campo = nullptr; // the innermost open element (names live in the parser's dictionary)
    int limiteCampo = 0;            // its longest text
    qsizetype caracteres = 0;       // characters of its text so far
    QString limite;                 // the bound passed, when one was

    // The reader's element index, built from the same parse when asked for: each tag found by the
    // parser's position in the bytes (checked against them), turned into a position in the text.
    QVector<TLeitor::ElementoXml> *indice = nullptr;
    const unsigned char *bytes = nullptr;
    qsizetype nBytes = 0;
    // The table is written in place: grown ahead (doubling), cut to its elements at the end.
    TLeitor::ElementoXml *tabela = nullptr;
    int quantos = 0, lugares = 0;
    void crescer()
    {
        lugares = std::max(256, lugares * 2);
        indice->resize(lugares);
        tabela = indice->data();
    }
    std::vector<int> abertos;
    std::vector<qsizetype> bytesDoNome; // of each open element: its name's length in bytes
    // The number of each element's name (when asked for): the parser hands names out of its
    // dictionary, one pointer per name, so a name is known by its pointers (prefix, local). What the
    // check needs of a name (its text bound, whether it is counted, its length) is found once per name.
    std::vector<int> *numeros = nullptr;
    enum Contado : unsigned char { kOutro, kNFe, kInfNFe, kDet };
    struct Nome {
        const xmlChar *local = nullptr, *prefixo = nullptr;
        int numero = -1;
        int limite = 0;               // the longest text of an element of this name
        qsizetype nLocal = 0, nNome = 0; // bytes of the local name and of the whole name
        Contado contado = kOutro;
    };
    std::vector<Nome> nomes; // open addressing over the pointers
    int quantosNomes = 0;
    const Nome &nomeDe(const xmlChar *local, const xmlChar *prefixo)
    {
        if (nomes.size() < size_t(2 * (quantosNomes + 1))) {
            std::vector<Nome> novos(std::max<size_t>(256, nomes.size() * 2));
            for (const Nome &a : nomes)
                if (a.local)
                    novos[posicaoNome(novos, a.local, a.prefixo)] = a;
            nomes.swap(novos);
        }
        Nome &p = nomes[posicaoNome(nomes, local, prefixo)];
        if (!p.local) {
            p.local = local;
            p.prefixo = prefixo;
            p.numero = quantosNomes++;
            p.limite = nfeLimiteCampo(local);
            p.nLocal = qsizetype(std::strlen(reinterpret_cast<const char *>(local)));
            p.nNome = (prefixo ? qsizetype(std::strlen(reinterpret_cast<const char *>(prefixo))) + 1 : 0) + p.nLocal;
            if (xmlStrcmp(local, BAD_CAST "NFe") == 0)
                p.contado = kNFe;
            else if (xmlStrcmp(local, BAD_CAST "infNFe") == 0)
                p.contado = kInfNFe;
            else if (xmlStrcmp(local, BAD_CAST "det") == 0)
                p.contado = kDet;
        }
        return p;
    }
    static size_t posicaoNome(const std::vector<Nome> &tabela, const xmlChar *local, const xmlChar *prefixo)
    {
        const size_t tamanho = tabela.size();
        const uint64_t h = (uint64_t(reinterpret_cast<uintptr_t>(local)) ^
                            (uint64_t(reinterpret_cast<uintptr_t>(prefixo)) << 1)) * 0x9e3779b97f4a7c15ull;
        size_t i = size_t(h >> 40) & (tamanho - 1);
        while (tabela[i].local && (tabela[i].local != local || tabela[i].prefixo != prefixo))
            i = (i + 1) & (tamanho - 1);
        return i;
    }
    qsizetype cursorByte = 0, cursorUnidade = 0; // a byte position and its UTF-16 position
    bool indiceFalhou = false;
    bool ascii = false; // the text is all ASCII (its UTF-8 bytes as many as its UTF-16 units)

    // The UTF-16 position of a byte position at or after the last one asked for.
    qsizetype unidade(qsizetype byte)
    {
        if (ascii) { // as many bytes as units: each position is its own
            cursorByte = cursorUnidade = byte;
            return byte;
        }
        return unidadeContada(byte);
    }
    qsizetype unidadeContada(qsizetype byte)
    {
        const unsigned char *p = bytes + cursorByte;
        const unsigned char *const e = bytes + byte;
        qsizetype u = cursorUnidade;
        // a unit per byte that is not a continuation byte (0x80-0xBF), two for a 4-byte sequence's lead
        // (0xF0-0xFF: a surrogate pair); sixteen bytes at a time
        const __m128i continuacao = _mm_set1_epi8(char(0xC0)), quatro = _mm_set1_epi8(char(0xEF));
        while (e - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            const int alto = _mm_movemask_epi8(v);
            if (alto == 0) {
                u += 16;
            } else {
                // signed bytes: continuation bytes are below 0xC0, leads of four at or above 0xF0
                const int c = _mm_movemask_epi8(_mm_cmplt_epi8(v, continuacao));
                const int q = _mm_movemask_epi8(_mm_cmpgt_epi8(v, quatro)) & alto;
                u += 16 - __builtin_popcount(unsigned(c)) + __builtin_popcount(unsigned(q));
            }
            p += 16;
        }
        for (; p < e; ++p)
            u += ((*p & 0xC0) != 0x80) + (*p >= 0xF0);
        cursorByte = byte;
        cursorUnidade = u;
        return u;
    }
    qsizetype posicao(xmlParserCtxtPtr ctxt) const
    {
        const xmlParserInputPtr in = ctxt->input;
        if (!in || !in->cur || !in->base)
            return -1;
        return qsizetype(in->consumed) + qsizetype(in->cur - in->base);
    }
    void inicio(xmlParserCtxtPtr ctxt, const xmlChar *local, const Nome &nome)
    {
        const qsizetype pos = posicao(ctxt);
        if (pos <= 0 || pos >= nBytes || pos < cursorByte)
            return falhar();
        // the parser stands on the '>' or "/>" that ends the start tag
        qsizetype fimAbre = 0;
        bool vazio = false;
        if (bytes[pos] == '>') {
            fimAbre = pos + 1;
        } else if (bytes[pos] == '/' && pos + 1 < nBytes && bytes[pos + 1] == '>') {
            fimAbre = pos + 2;
            vazio = true;
        } else {
            return falhar();
        }
        const qsizetype nLocal = nome.nLocal, nNome = nome.nNome;
        // the '<' before: just before the name when the tag has no attributes (no '<' inside a
        // well-formed tag, nor in its attribute values)
        qsizetype ini = pos - 1 - nNome;
        if (ini < cursorByte || bytes[ini] != '<') {
            ini = pos;
            while (ini > cursorByte && bytes[ini] != '<')
                --ini;
        }
        const qsizetype nomeFim = ini + 1 + nNome;
        if (bytes[ini] != '<' || nomeFim > pos)
            return falhar();
        for (qsizetype k = 0; k < nLocal; ++k) // the name as the bytes hold it (names are short)
            if (bytes[nomeFim - nLocal + k] != local[k])
                return falhar();
        if (quantos == lugares)
            crescer();
        const int idx = quantos++;
        TLeitor::ElementoXml &e = tabela[idx];
        e.ini = unidade(ini);
        e.nomeFim = unidade(nomeFim);
        e.fimAbre = unidade(fimAbre);
        e.pai = abertos.empty() ? -1 : abertos.back();
        e.vazio = vazio;
        if (vazio) {
            e.iniFecha = e.fim = e.fimAbre;
            e.fechado = true;
            e.ultimoDesc = idx;
        } else {
            e.iniFecha = e.fim = 0;
            e.fechado = false;
            e.ultimoDesc = -1;
        }
        abertos.push_back(idx);
        bytesDoNome.push_back(nNome);
        if (numeros)
            numeros->push_back(nome.numero);
    }
    void fimDe(xmlParserCtxtPtr ctxt)
    {
        if (abertos.empty())
            return falhar();
        const int idx = abertos.back();
        abertos.pop_back();
        const qsizetype nNome = bytesDoNome.back();
        bytesDoNome.pop_back();
        TLeitor::ElementoXml &e = tabela[idx];
        e.ultimoDesc = quantos - 1;
        if (e.vazio)
            return;
        // the parser stands just after the end tag's '>'
        const qsizetype pos = posicao(ctxt);
        if (pos <= 0 || pos > nBytes || pos - 1 < cursorByte || bytes[pos - 1] != '>')
            return falhar();
        // "</" + the name + ">" when there is no blank before the '>'
        qsizetype ini = pos - 3 - nNome;
        if (ini < cursorByte || bytes[ini] != '<') {
            ini = pos - 1;
            while (ini > cursorByte && bytes[ini] != '<')
                --ini;
        }
        if (bytes[ini] != '<' || ini + 1 >= pos || bytes[ini + 1] != '/')
            return falhar();
        e.iniFecha = unidade(ini);
        e.fim = unidade(pos);
        e.fechado = true;
    }
    void falhar()
    {
        indiceFalhou = true;
        indice = nullptr;
        numeros = nullptr;
    }
};
thread_local Contagem *tContagem = nullptr;

// Above this the thread's UTF-8 buffer is given back after each check.
constexpr size_t kGuardar = size_t(4) << 20;

void pararContagem(void *ctx, const QString &motivo)
{
    tContagem->limite = motivo;
    xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
}

void contarElemento(void *ctx, const xmlChar *local, const xmlChar *prefixo, const xmlChar *, int, const xmlChar **,
                    int, int, const xmlChar **)
{
    if (!tContagem)
        return;
    Contagem &c = *tContagem;
    const Contagem::Nome &nome = c.nomeDe(local, prefixo);
    if (c.indice)
        c.inicio(static_cast<xmlParserCtxtPtr>(ctx), local, nome);
    c.campo = local;
    c.limiteCampo = nome.limite;
    c.caracteres = 0;
    switch (nome.contado) {
    case Contagem::kNFe:
        ++c.nfe;
        break;
    case Contagem::kInfNFe:
        ++c.infNFe;
        break;
    case Contagem::kDet:
        if (++c.det > kNFeMaxItens)
            pararContagem(ctx, MensagemLimiteItensNFe(c.det));
        break;
    case Contagem::kOutro:
        break;
    }
}

void fimElemento(void *ctx, const xmlChar *, const xmlChar *, const xmlChar *)
{
    if (!tContagem)
        return;
    tContagem->campo = nullptr;
    if (tContagem->indice)
        tContagem->fimDe(static_cast<xmlParserCtxtPtr>(ctx));
}

void texto(void *ctx, const xmlChar *ch, int len)
{
    if (!tContagem || !tContagem->campo)
        return;
    // a character per byte that is not a continuation byte (0x80-0xBF); eight ASCII bytes at a time
    const xmlChar *p = ch, *const e = ch + len;
    qsizetype n = 0;
    for (; e - p >= 8; p += 8) {
        uint64_t w;
        std::memcpy(&w, p, sizeof w);
        if ((w & 0x8080808080808080ull) == 0) {
            n += 8;
        } else {
            for (int k = 0; k < 8; ++k)
                n += (p[k] & 0xC0) != 0x80;
        }
    }
    for (; p < e; ++p)
        n += (*p & 0xC0) != 0x80;
    tContagem->caracteres += n;
    const int limite = tContagem->limiteCampo;
    if (tContagem->caracteres > limite && tContagem->limite.isEmpty())
        pararContagem(ctx, QStringLiteral("O campo %1 passa de %2 caracteres, o limite do leiaute: documento recusado")
                               .arg(QString::fromUtf8(reinterpret_cast<const char *>(tContagem->campo)))
                               .arg(limite));
}
void nada(void *, const xmlChar *) {}
void instrucao(void *, const xmlChar *, const xmlChar *) {}

void prepararContagem(xmlParserCtxtPtr ctxt)
{
    ctxt->sax->startElementNs = contarElemento;
    ctxt->sax->endElementNs = fimElemento;
    ctxt->sax->characters = texto;
    ctxt->sax->ignorableWhitespace = texto;
    ctxt->sax->cdataBlock = texto;
    ctxt->sax->comment = nada;
    ctxt->sax->processingInstruction = instrucao;
}

} // namespace

QString VerificarEstruturaNFe(const QString &xml)
{
    return VerificarEstruturaNFe(xml, nullptr);
}

QString VerificarEstruturaNFe(const QString &xml, QVector<TLeitor::ElementoXml> *indice)
{
    return VerificarEstruturaNFe(xml, indice, nullptr);
}

QString VerificarEstruturaNFe(const QString &xml, QVector<TLeitor::ElementoXml> *indice, std::vector<int> *numeros)
{
    if (indice)
        indice->clear();
    if (numeros)
        numeros->clear();
    if (xml.trimmed().isEmpty())
        return QStringLiteral("O texto do XML está vazio");
    // The text is native; its declaration may name another encoding, so UTF-8 is forced. The bytes
    // go into a buffer kept by the thread (one large block taken and given back per document would
    // cost more than the parse).
    thread_local std::vector<char> tBytes;
    QStringEncoder utf8(QStringEncoder::Utf8);
    tBytes.resize(size_t(utf8.requiredSpace(xml.size())));
    const char *fimBytes = utf8.appendToBuffer(tBytes.data(), xml);
    struct Bytes {
        const char *d;
        qsizetype n;
        const char *constData() const { return d; }
        qsizetype size() const { return n; }
    } bytes{tBytes.data(), qsizetype(fimBytes - tBytes.data())};
    struct Liberar {
        ~Liberar()
        {
            if (tBytes.capacity() > kGuardar) {
                tBytes.clear();
                tBytes.shrink_to_fit();
            }
        }
    } liberar;
    QString erro;
    Contagem contagem;
    if (indice && XmlUtf8SemConversao(bytes.constData(), int(bytes.size()))) {
        contagem.indice = indice;
        contagem.bytes = reinterpret_cast<const unsigned char *>(bytes.constData());
        contagem.nBytes = bytes.size();
        contagem.ascii = bytes.size() == xml.size();
        if (numeros) {
            contagem.numeros = numeros;
            numeros->reserve(size_t(bytes.size() / 24));
        }
    }
    struct SemIndice { // an index not built whole is none
        Contagem &c;
        QVector<TLeitor::ElementoXml> *indice;
        std::vector<int> *numeros;
        bool pronto = false;
        ~SemIndice()
        {
            const bool inteiro = pronto && c.indice && !c.indiceFalhou && c.abertos.empty();
            if (indice && !inteiro)
                indice->clear();
            else if (indice)
                indice->resize(c.quantos);
            if (numeros && !(inteiro && c.numeros))
                numeros->clear();
        }
    } semIndice{contagem, indice, numeros};
    tContagem = &contagem;
    const TXmlSeguro r = LerXmlSeguro(bytes.constData(), int(bytes.size()), "UTF-8", 0, [&](xmlParserCtxtPtr ctxt) {
        if (ctxt->wellFormed != 0)
            return;
        const xmlError *e = xmlCtxtGetLastError(ctxt);
        erro = QStringLiteral("O XML não está bem formado");
        if (e && e->message)
            erro += QStringLiteral(" (linha %1: %2)").arg(e->line).arg(QString::fromUtf8(e->message).trimmed());
    }, prepararContagem);
    tContagem = nullptr;
    if (!r.contexto)
        return QStringLiteral("Falha ao interpretar o XML");
    if (!r.limite.isEmpty())
        return r.limite;
    if (!contagem.limite.isEmpty()) {
        if (r.doc)
            xmlFreeDoc(r.doc);
        return contagem.limite;
    }
    if (r.doctype)
        return QStringLiteral("DOCTYPE não é permitido em documentos fiscais");
    if (!r.bemFormado)
        return erro.isEmpty() ? QStringLiteral("O XML não está bem formado") : erro;
    if (r.doc)
        xmlFreeDoc(r.doc);
    const int n = contagem.nfe, infNFe = contagem.infNFe;
    if (n == 0 || infNFe == 0)
        return QStringLiteral("O XML não contém uma NF-e (elemento NFe com infNFe)");
    if (n > 1 || infNFe > 1)
        return QStringLiteral("O XML contém %1 NF-e; informe um documento por vez").arg(qMax(n, infNFe));
    semIndice.pronto = true;
    return QString();
}
