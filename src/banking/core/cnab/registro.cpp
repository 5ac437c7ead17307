/*
 * Writes and reads the fixed-width records of bank files. For writing, a record is a list of
 * positioned fields: one check proves that they cover the width without gap or overlap, the
 * assembly fills a blank line from them, and the run state counts titles and numbers the lines
 * once they exist. For reading, the lines are byte ranges over one buffer or texts already
 * decoded; they are brought to the record width, then cut into typed values that each field's
 * function applies to a title. The reading state keeps repeated texts, dates, notices and reasons,
 * and owns the titles until they are handed over.
 */
#include "banking/core/cnab/registro.h"
#include "platform/campo_fixo.h"

#include "banking/core/boleto.h"
#include "platform/virautil.h"
#include "platform/cp1252.h"

#include <algorithm>
#include <iterator>

// The cut comes before the padding and keeps the left end: "12345" in three positions gives "123",
// while "7" with Zeros gives "007". A field marked estrito is refused in montar before it can be
// cut here.
QString FormatarCampo(const QString &valor, int tamanho, FormatoCampo formato)
{
    // a CR LF typed into a name or an address would start a false record
    const QString v = platform::SemCaracteresDeControle(valor.left(tamanho));
    switch (formato) {
    case FormatoCampo::Zeros: return v.rightJustified(tamanho, u'0');
    case FormatoCampo::Brancos: return v.leftJustified(tamanho, u' ');
    case FormatoCampo::Direita: return v.rightJustified(tamanho, u' ');
    case FormatoCampo::ZerosDireita: return v.leftJustified(tamanho, u'0');
    }
    return v;
}

// The text doubles as the field's name, so a message from conferir shows the literal itself. The
// lambda holds its own copy, as the field outlives the argument.
CampoRegistro Fixo(int inicio, int tamanho, const QString &texto)
{
    CampoRegistro c;
    c.inicio = inicio;
    c.tamanho = tamanho;
    c.nome = texto;
    c.fonte = [texto](const ContextoRegistro &) { return texto; };
    return c;
}

CampoRegistro Brancos(int inicio, int tamanho)
{
    CampoRegistro c;
    c.inicio = inicio;
    c.tamanho = tamanho;
    c.nome = QStringLiteral("brancos");
    return c;
}

// No source is set: montar passes an empty text and the format alone fills the positions with
// zeros.
CampoRegistro Zeros(int inicio, int tamanho)
{
    CampoRegistro c;
    c.inicio = inicio;
    c.tamanho = tamanho;
    c.formato = FormatoCampo::Zeros;
    c.nome = QStringLiteral("zeros");
    return c;
}

CampoRegistro Numerico(int inicio, int tamanho, const QString &nome, FonteCampo fonte, bool estrito)
{
    CampoRegistro c;
    c.inicio = inicio;
    c.tamanho = tamanho;
    c.formato = FormatoCampo::Zeros;
    c.nome = nome;
    c.fonte = std::move(fonte);
    c.estrito = estrito;
    return c;
}

CampoRegistro Texto(int inicio, int tamanho, const QString &nome, FonteCampo fonte)
{
    CampoRegistro c;
    c.inicio = inicio;
    c.tamanho = tamanho;
    c.nome = nome;
    c.fonte = std::move(fonte);
    return c;
}

// Returns an empty text when the layout is sound, else the first problem found from left to right.
// Sorting pointers leaves campos in its declared order, and fields may be declared in any order.
QString RegistroCnab::conferir() const
{
    QList<const CampoRegistro *> ordem;
    for (const CampoRegistro &c : campos) ordem.append(&c);
    std::stable_sort(ordem.begin(), ordem.end(),
                     [](const CampoRegistro *a, const CampoRegistro *b) { return a->inicio < b->inicio; });
    // The first position not yet covered, counted from 1. After a field on 1 to 3, a start at 3 is
    // an overlap and a start at 5 reports 4 to 4 as uncovered.
    int proxima = 1;
    for (const CampoRegistro *c : ordem) {
        if (c->tamanho <= 0)
            return QStringLiteral("%1: campo \"%2\" sem tamanho").arg(nome, c->nome);
        if (c->inicio < proxima)
            return QStringLiteral("%1: campo \"%2\" (%3) sobrepõe o anterior").arg(nome, c->nome).arg(c->inicio);
        if (c->inicio > proxima)
            return QStringLiteral("%1: posições %2 a %3 sem campo").arg(nome).arg(proxima).arg(c->inicio - 1);
        proxima = c->fim() + 1;
    }
    if (proxima - 1 != largura)
        return QStringLiteral("%1: os campos somam %2 posições, o registro tem %3").arg(nome).arg(proxima - 1).arg(largura);
    return {};
}

qint64 EmCentavos(Currency valor)
{
    // Raw units are ten-thousandths, so 12.34 is 123400 and gives 1234. Rounding to two decimals
    // first leaves the division nothing to cut off.
    return valor.roundABNT(2).raw() / 100;
}

QString TextoCentavos(Currency valor)
{
    return QString::number(EmCentavos(valor));
}

QString IdentificarTitulo(const RIDOzTitulo *titulo, int indice)
{
    if (!titulo) return QStringLiteral("Registro");
    // The index counts from 0 and the message from 1.
    QString id = QStringLiteral("Título %1").arg(indice + 1);
    if (!titulo->NumeroDocumento.isEmpty()) id += QStringLiteral(" (documento %1)").arg(titulo->NumeroDocumento);
    return id;
}

// Builds one line of exactly largura characters, or throws ERegistroCnab. Fields are laid over a
// blank line in declared order, so the result relies on a layout that conferir accepts.
QString RegistroCnab::montar(const ContextoRegistro &ctx) const
{
    QString linha(largura, u' ');
    for (const CampoRegistro &c : campos) {
        QString valor;
        // A false condition does not remove the field: its value stays empty and its positions get
        // the padding of its format.
        if (c.fonte && (!c.condicao || c.condicao(ctx))) valor = c.fonte(ctx);
        // One character per byte of the file: no line break inside a field, nothing the code page
        // cannot hold, so that the field and the record keep their widths once written.
        valor = Cp1252::singleByteText(valor);
        // Measured after the conversion, since that is the text that goes into the line. Fields
        // without estrito are shortened to their width instead.
        if (c.estrito && valor.size() > c.tamanho)
            throw ERegistroCnab(QStringLiteral("%1: o valor \"%2\" do campo %3 não cabe em %4 posições")
                                    .arg(IdentificarTitulo(ctx.titulo, ctx.execucao.IndiceTitulo), valor, c.nome)
                                    .arg(c.tamanho));
        linha.replace(c.inicio - 1, c.tamanho, FormatarCampo(valor, c.tamanho, c.formato));
    }
    // A field that runs past the end makes the line longer, because the replacement inserts its
    // whole text; this catches it.
    if (linha.size() != largura)
        throw ERegistroCnab(QStringLiteral("%1: registro com %2 posições em vez de %3").arg(nome).arg(linha.size()).arg(largura));
    return maiusculas ? VIRaUtil::UpperAscii(linha) : linha;
}

void ExecucaoRemessa::ContarTitulo(const RIDOzTitulo &titulo)
{
    ++QtdRegsCobranca;
    VlrRegsCobranca += titulo.ValorDocumento();
    // The reference points into the map: the first title of a carteira creates its entry and later
    // ones add to it.
    TotalCarteira &t = PorCarteira[titulo.Carteira()];
    ++t.quantidade;
    t.valor += titulo.ValorDocumento();
}

// Puts the line number where the marker stands. It must run after the last entry is in, because
// the count goes through all entries in order and includes lines without a marker.
void ExecucaoRemessa::RenumerarMarcadores(int inicio, int tamanho, const QString &marcador)
{
    int seq = 0;
    for (QString &entrada : m_entradas) {
        QStringList linhas = entrada.split(QStringLiteral("\r\n"));
        for (QString &l : linhas) {
            ++seq;
            // Only a marker at the exact position counts; the same text elsewhere in the line
            // stays. The final cut keeps the width when the number has more digits than the field.
            if (l.mid(inicio - 1, tamanho) == marcador)
                l.replace(inicio - 1, tamanho, QString::number(seq).rightJustified(tamanho, u'0').left(tamanho));
        }
        entrada = linhas.join(QStringLiteral("\r\n"));
    }
}

// ---------------------------------------------------------------------------------------------------

QString LinhasRetorno::decodificar(qsizetype i) const
{
    // Each range is a start and a length in bytes. Latin-1 gives one character per byte, so field
    // positions match the bytes of the file.
    const auto [inicio, tamanho] = m_faixas[static_cast<size_t>(i)];
    QString l = QString::fromLatin1(m_bytes.constData() + inicio, tamanho);
    // Short lines are padded only here, on reading. Empty ones stay empty, which is how a line
    // dropped by Ajustar remains recognisable.
    if (m_largura > 0 && tamanho > 0 && tamanho < m_largura) l = l.leftJustified(m_largura, u' ');
    return l;
}

QString LinhasRetorno::operator[](qsizetype i) const
{
    if (m_decodificadas) return m_texto[i];
    // The header has its own slot, so going back to it between two titles does not push out the
    // line being read. These slots change inside a const method, so one object must not be read
    // from two threads at once.
    if (i == 0) {
        if (!m_temCabecalho) {
            m_cabecalho = decodificar(0);
            m_temCabecalho = true;
        }
        return m_cabecalho;
    }
    if (i != m_indiceUltima) {
        m_ultima = decodificar(i);
        m_indiceUltima = i;
    }
    return m_ultima;
}

// Drops blank lines from the end only. Blank lines in the middle stay, so that the index of every
// remaining line still matches its place in the file.
void LinhasRetorno::SemBrancosNoFim()
{
    if (m_decodificadas) {
        while (!m_texto.isEmpty() && m_texto.last().trimmed().isEmpty()) m_texto.removeLast();
        return;
    }
    const char *const bytes = m_bytes.constData();
    // Space and the codes from tab to carriage return count as blank; a range of length zero is
    // blank too.
    const auto branco = [&](std::pair<qsizetype, qsizetype> f) {
        for (qsizetype k = f.first; k < f.first + f.second; ++k) {
            const char c = bytes[k];
            if (c != ' ' && (c < '\t' || c > '\r')) return false;
        }
        return true;
    };
    while (!m_faixas.empty() && branco(m_faixas.back())) m_faixas.pop_back();
}

// Index of the first non-empty line that does not begin with the header's first n characters, or
// -1 when there is none. A header shorter than n is compared whole.
qsizetype LinhasRetorno::OutroInicioQueOCabecalho(qsizetype n) const
{
    if (size() == 0) return -1;
    if (m_decodificadas) {
        const QStringView inicio = QStringView(m_texto[0]).left(n);
        for (qsizetype i = 1; i < m_texto.size(); ++i)
            if (!m_texto[i].isEmpty() && !m_texto[i].startsWith(inicio)) return i;
        return -1;
    }
    const auto [h, th] = m_faixas.front();
    const QByteArrayView inicio(m_bytes.constData() + h, std::min(th, n));
    for (size_t i = 1; i < m_faixas.size(); ++i) {
        const auto [a, t] = m_faixas[i];
        if (t > 0 && !QByteArrayView(m_bytes.constData() + a, t).startsWith(inicio)) return static_cast<qsizetype>(i);
    }
    return -1;
}

qsizetype LinhasRetorno::OutraInscricaoNosTitulos(qsizetype *primeira) const
{
    // the record's first 17 characters as bytes (the lines are ASCII or Latin-1 text)
    const auto inicio = [this](qsizetype i) {
        if (m_decodificadas) return m_texto[i].left(17).toLatin1();
        const auto [a, t] = m_faixas[static_cast<size_t>(i)];
        return QByteArray(m_bytes.constData() + a, std::min<qsizetype>(t, 17));
    };
    QByteArray referencia;
    for (qsizetype i = 1; i < size(); ++i) {
        const QByteArray r = inicio(i);
        // Lines must begin with "101" or "102" and have all 17 characters; others are passed over,
        // not reported.
        if (r.size() < 17 || r[0] != '1' || r[1] != '0' || (r[2] != '1' && r[2] != '2')) continue;
        const QByteArray inscricao = r.mid(3);
        // A number with other characters, or all zeros, identifies nobody and must not become the
        // reference.
        if (!std::all_of(inscricao.begin(), inscricao.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            !std::any_of(inscricao.begin(), inscricao.end(), [](char c) { return c != '0'; }))
            continue;
        if (referencia.isEmpty()) {
            referencia = inscricao;
            if (primeira) *primeira = i;
        } else if (inscricao != referencia) {
            return i;
        }
    }
    return -1;
}

// Brings the lines to the record width and notes what it changed. No line is removed, so indexes
// and the line numbers in notices stay valid.
void LinhasRetorno::Ajustar(int largura, QStringList &avisos)
{
    int completadas = 0, cortadas = 0;
    for (qsizetype i = 0; i < size(); ++i) {
        const qsizetype tamanho = m_decodificadas ? m_texto[i].size() : m_faixas[static_cast<size_t>(i)].second;
        if (tamanho == largura) continue;
        if (tamanho < largura) {
            if (tamanho > 0) {
                // Decoded lines are padded now; byte ranges cannot grow, so decodificar pads them
                // later from m_largura.
                if (m_decodificadas) m_texto[i] = m_texto[i].leftJustified(largura, u' ');
                ++completadas;
            }
            continue;
        }
        bool soBrancos;
        if (m_decodificadas) {
            soBrancos = m_texto[i].mid(largura).trimmed().isEmpty();
        } else {
            const auto [inicio, n] = m_faixas[static_cast<size_t>(i)];
            soBrancos = QByteArrayView(m_bytes.constData() + inicio + largura, n - largura).trimmed().isEmpty();
        }
        // With a width of 400, a line of 402 ending in two blanks is cut to 400, but one with text
        // at 401 becomes empty instead of being read in part.
        const qsizetype novo = soBrancos ? largura : 0;
        if (m_decodificadas)
            m_texto[i].truncate(novo);
        else
            m_faixas[static_cast<size_t>(i)].second = novo;
        if (soBrancos)
            ++cortadas;
        else
            avisos.append(QStringLiteral("Linha %1: texto além da posição %2, linha ignorada").arg(i + 1).arg(largura));
    }
    m_largura = largura;
    // Lines decoded earlier have the old lengths, so both slots are emptied.
    m_temCabecalho = false;
    m_indiceUltima = -1;
    if (completadas) avisos.append(QStringLiteral("%1 linha(s) mais curtas que %2 posições completadas com brancos").arg(completadas).arg(largura));
    if (cortadas) avisos.append(QStringLiteral("%1 linha(s) com brancos além da posição %2 lidas até ela").arg(cortadas).arg(largura));
}

LeituraRetorno::LeituraRetorno(RIDOzBoleto &boleto, LinhasRetorno linhas, TDateTime agora)
    : m_boleto(boleto), m_linhas(std::move(linhas)), m_agora(agora),
      m_anoRelogio(agora.isZero() ? TDateTime::now().year() : agora.year())
{
    // At most a title a line.
    m_titulos.reserve(static_cast<size_t>(m_linhas.size()));
}

LeituraRetorno::~LeituraRetorno() = default;

// A line number of zero or less marks a notice about the file as a whole, written without the
// "Linha" prefix.
void LeituraRetorno::Avisar(int linha, const QString &texto)
{
    if (linha <= 0) {
        Avisos.append(texto);
        return;
    }
    // "Linha N: texto", put together in one text (a file may note one line in every few).
    const QString numero = QString::number(linha);
    QString aviso;
    // The 8 covers "Linha " and ": ", so the text is built without growing.
    aviso.reserve(8 + numero.size() + texto.size());
    aviso.append(QLatin1String("Linha ")).append(numero).append(QLatin1String(": ")).append(texto);
    Avisos.append(aviso);
}

// The notice is built once per code and type and then shared. Asking for the same code with
// another type rebuilds the entry, so a reference kept from an earlier call would then show the
// new text. Code 5 is passed on as "05".
const QString &LeituraRetorno::AvisoOcorrencia(const RIDOzBancoClass &banco, int codigo, RIDOzTipoOcorrencia tipo)
{
    AvisoLido &a = m_avisosPorCodigo[codigo];
    if (a.texto.isNull() || a.tipo != tipo)
        a = {tipo, banco.AvisoOcorrenciaDesconhecida(QStringLiteral("%1").arg(codigo, 2, 10, QLatin1Char('0')), tipo)};
    return a.texto;
}

const QString &LeituraRetorno::AvisoOcorrencia(const RIDOzBancoClass &banco, const QString &codigo, RIDOzTipoOcorrencia tipo)
{
    AvisoLido &a = m_avisosPorTexto[codigo];
    if (a.texto.isNull() || a.tipo != tipo) a = {tipo, banco.AvisoOcorrenciaDesconhecida(codigo, tipo)};
    return a.texto;
}

// Gives a field's text, reusing the string of the line before when the value is the same, so
// repeated values share one buffer. The key is an address (LerCampos passes that of the field), so
// the field list must stay in place for the whole reading.
QString LeituraRetorno::TextoDoCampo(const void *chave, QStringView valor)
{
    // A line's fields come in the same order line after line: the one after the last asked is
    // looked at first.
    std::size_t i = m_proximoTexto < m_ultimos.size() && m_ultimos[m_proximoTexto].chave == chave ? m_proximoTexto : 0;
    while (i < m_ultimos.size() && m_ultimos[i].chave != chave) ++i;
    if (i == m_ultimos.size()) m_ultimos.push_back({chave, valor.toString()});
    m_proximoTexto = i + 1;
    UltimoTexto &u = m_ultimos[i];
    // A null view and an empty one compare equal, so nullness is checked apart to return the text
    // just as it was read.
    if (u.texto.isNull() != valor.isNull() || QStringView(u.texto) != valor) u.texto = valor.toString();
    return u.texto;
}

// Null when nothing is stored for the key; otherwise a pointer into the map, not a copy.
const std::pair<QStringList, QStringList> *LeituraRetorno::MotivosGuardados(const ChaveLinha &chave) const
{
    const auto it = m_motivosGuardados.find(chave);
    return it == m_motivosGuardados.end() ? nullptr : &it->second;
}

void LeituraRetorno::GuardarMotivos(const ChaveLinha &chave, const RIDOzTitulo &t)
{
    // Stores the title's whole lists as they stand, so call it once they are complete. A key
    // already present keeps its first pair.
    m_motivosGuardados.emplace(chave, std::make_pair(t.MotivoRejeicaoComando, t.DescricaoMotivoRejeicaoComando));
}

void LeituraRetorno::DarMotivos(const std::pair<QStringList, QStringList> &motivos, RIDOzTitulo &t)
{
    // Assigning to an empty list shares the stored one, while appending makes a list of the
    // title's own; hence the two branches.
    if (t.MotivoRejeicaoComando.isEmpty())
        t.MotivoRejeicaoComando = motivos.first;
    else
        t.MotivoRejeicaoComando.append(motivos.first);
    if (t.DescricaoMotivoRejeicaoComando.isEmpty())
        t.DescricaoMotivoRejeicaoComando = motivos.second;
    else
        t.DescricaoMotivoRejeicaoComando.append(motivos.second);
}

// Equal lists are assigned over each other so that both titles use one buffer. A different list
// becomes the reference for the next title, so only runs of neighbouring titles share.
void LeituraRetorno::CompartilharMotivos(RIDOzTitulo &t)
{
    if (t.MotivoRejeicaoComando == m_motivos)
        t.MotivoRejeicaoComando = m_motivos;
    else
        m_motivos = t.MotivoRejeicaoComando;
    if (t.DescricaoMotivoRejeicaoComando == m_descricoesMotivos)
        t.DescricaoMotivoRejeicaoComando = m_descricoesMotivos;
    else
        m_descricoesMotivos = t.DescricaoMotivoRejeicaoComando;
}

RIDOzTitulo *LeituraRetorno::NovoTitulo()
{
    // The title before is whole now: what it shares with the one before it is kept once.
    if (!m_titulos.empty()) CompartilharMotivos(*m_titulos.back());
    // The reading owns the title. The returned pointer survives later additions, since the vector
    // moves only the owning pointers, but not DescartarUltimoTitulo.
    m_titulos.push_back(std::make_unique<RIDOzTitulo>(&m_boleto, m_agora));
    return m_titulos.back().get();
}

RIDOzTitulo *LeituraRetorno::UltimoTitulo() const
{
    return m_titulos.empty() ? nullptr : m_titulos.back().get();
}

void LeituraRetorno::DescartarUltimoTitulo()
{
    if (!m_titulos.empty()) m_titulos.pop_back();
}

std::vector<std::unique_ptr<RIDOzTitulo>> LeituraRetorno::EntregarTitulos()
{
    // The last title has no successor to trigger the sharing in NovoTitulo, so it is done here
    // before ownership passes to the caller.
    if (!m_titulos.empty()) CompartilharMotivos(*m_titulos.back());
    return std::move(m_titulos);
}

namespace {

// Digits only, as a number; false for an empty text or any other character.
inline bool numeroDe(QStringView texto, qint64 &n)
{
    // Eighteen digits always fit in a qint64, so the loop needs no overflow check.
    if (texto.isEmpty() || texto.size() > 18) return false;
    n = 0;
    for (const QChar c : texto) {
        // Unsigned, so a character below '0' wraps to a huge value and one comparison rejects both
        // sides.
        const unsigned d = c.unicode() - u'0';
        if (d > 9) return false;
        n = n * 10 + d;
    }
    return true;
}

// The text without the blanks around it, as trimmed() gives it, without the general call (a field
// read a line at a time).
inline QStringView aparado(QStringView t)
{
    qsizetype inicio = 0, fim = t.size();
    while (inicio < fim && t[inicio].isSpace()) ++inicio;
    while (fim > inicio && t[fim - 1].isSpace()) --fim;
    return inicio == 0 && fim == t.size() ? t : t.sliced(inicio, fim - inicio);
}

// True for an empty text, whereas soDigitos is false for one.
inline bool soBrancos(QStringView t)
{
    for (const QChar c : t)
        if (!c.isSpace()) return false;
    return true;
}

inline bool soDigitos(QStringView t)
{
    for (const QChar c : t)
        if (c.unicode() - u'0' > 9u) return false;
    return !t.isEmpty();
}

// Checks nothing: the caller must already know that both positions exist and hold digits.
int doisDigitos(QStringView t, int i) { return (t[i].unicode() - '0') * 10 + (t[i + 1].unicode() - '0'); }

}  // namespace

// Returns the zero date for a text that is not six digits or is no real date.
TDateTime LeituraRetorno::DataDDMMAA(QStringView texto) const
{
    qint64 n = 0;
    if (texto.size() != 6 || !numeroDe(texto, n)) return {};
    // A file's titles share a few dates (of the file, of the credit): the last ones made are kept.
    for (const DataLida &d : m_datas)
        if (d.numero == n) return d.data;
    const int dia = doisDigitos(texto, 0), mes = doisDigitos(texto, 2), aa = doisDigitos(texto, 4);
    // The century that puts the year within 80 years before and 20 after the clock's year.
    int ano = (m_anoRelogio / 100) * 100 + aa;
    // With the clock in 2024, "99" starts as 2099, passes 2044 and becomes 1999, while "44" stays
    // 2044. With the clock in 2085, "05" starts as 2005 and becomes 2105.
    if (ano > m_anoRelogio + 20) ano -= 100;
    else if (ano <= m_anoRelogio - 80) ano += 100;
    TDateTime d;
    if (!TDateTime::tryEncodeDateTime(ano, mes, dia, 0, 0, 0, 0, d)) d = TDateTime();
    // A date that could not be made is kept too, so it is not tried again while it stays here. The
    // slots are filled in rotation; the number is enough as key because every text has six digits.
    m_datas[m_proximaData] = {n, d};
    m_proximaData = (m_proximaData + 1) % std::size(m_datas);
    return d;
}

// The year is written in full, so "15032024" needs no century rule: 20 * 100 + 24. Failure gives
// the zero date.
TDateTime LeituraRetorno::DataDDMMAAAA(QStringView texto)
{
    qint64 n = 0;
    if (texto.size() != 8 || !numeroDe(texto, n)) return {};
    TDateTime d;
    return TDateTime::tryEncodeDateTime(doisDigitos(texto, 4) * 100 + doisDigitos(texto, 6), doisDigitos(texto, 2),
                                        doisDigitos(texto, 0), 0, 0, 0, 0, d) ? d : TDateTime();
}

Currency LeituraRetorno::Centavos(QStringView texto)
{
    qint64 n = 0;
    const QStringView t = aparado(texto);
    if (t.size() > 17 || !numeroDe(t, n)) return {};
    // The text counts cents and the raw value ten-thousandths: "1234" becomes 123400, which is
    // 12.34. Blanks alone, a sign or any other character give zero.
    return Currency::fromRaw(n * 100);
}

int LeituraRetorno::Inteiro(QStringView texto, int padrao)
{
    // Up to nine plain digits (every field a reader takes so) without the locale's general parser.
    const QStringView t = aparado(texto);
    // Nine digits stay below the int limit, so n cannot overflow. Signed or longer texts go to
    // toInt, and what that refuses gives padrao.
    if (!t.isEmpty() && t.size() <= 9) {
        int n = 0;
        bool digitos = true;
        for (const QChar c : t) {
            if (c < u'0' || c > u'9') {
                digitos = false;
                break;
            }
            n = n * 10 + (c.unicode() - u'0');
        }
        if (digitos) return n;
    }
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok ? n : padrao;
}

// Cuts each field from the line, converts it by its reading kind and passes it to the field's
// function, in list order, so a later function sees what earlier ones set in the title.
void LerCampos(const QList<CampoRetorno> &campos, const QString &linha, RIDOzTitulo &titulo,
               LeituraRetorno &leitura)
{
    for (const CampoRetorno &c : campos) {
        // A view into linha, not a copy: a function that keeps v.bruto beyond the call must copy
        // it.
        const QStringView bruto = QStringView(linha).mid(c.inicio - 1, c.tamanho);
        ValorLido v;
        v.bruto = bruto;
        bool zero = false;
        switch (c.leitura) {
        case LeituraCampo::Texto: v.texto = leitura.TextoDoCampo(&c, bruto); zero = soBrancos(bruto); break;
        // Makes no string at all; the function gets only the raw view.
        case LeituraCampo::Vista: zero = soBrancos(bruto); break;
        case LeituraCampo::Aparado: v.texto = leitura.TextoDoCampo(&c, aparado(bruto)); zero = v.texto.isEmpty(); break;
        case LeituraCampo::Digitos:
            // Plain digits can reuse the kept text; a field with other characters has its digits
            // picked out into a new string.
            if (soDigitos(bruto)) {
                v.texto = leitura.TextoDoCampo(&c, bruto);
            } else {
                v.texto = VIRaUtil::OnlyNumber(bruto);
            }
            // A number too long for toLongLong reads as zero, as it always did.
            if (v.texto.size() <= 18) {
                // Starts true, so a field without digits counts as zero.
                zero = true;
                for (const QChar ch : std::as_const(v.texto))
                    if (ch != u'0') {
                        zero = false;
                        break;
                    }
            } else {
                zero = v.texto.toLongLong() == 0;
            }
            break;
        case LeituraCampo::Centavos: v.valor = LeituraRetorno::Centavos(bruto); zero = v.valor.isZero(); break;
        case LeituraCampo::DataDDMMAA:
            v.data = leitura.DataDDMMAA(bruto);
            // Judged by the number, not the date: "991399" gives the zero date but is not zero, so
            // senaoZero still lets it reach the function.
            zero = LeituraRetorno::Inteiro(bruto) == 0;
            break;
        case LeituraCampo::DataDDMMAAAA:
            v.data = LeituraRetorno::DataDDMMAAAA(bruto);
            zero = LeituraRetorno::Inteiro(bruto) == 0;
            break;
        case LeituraCampo::Inteiro: v.inteiro = LeituraRetorno::Inteiro(bruto); zero = v.inteiro == 0; break;
        }
        // With senaoZero, an empty or zero field leaves whatever the title already holds, rather
        // than overwriting it.
        if (c.senaoZero && zero) continue;
        if (c.aplicar) c.aplicar(titulo, v, leitura);
    }
}
