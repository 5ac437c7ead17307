/*
 * Builds a zip archive piece by piece: each member is compressed in memory, given its header and
 * queued for a temporary file, and the central directory is written last from one small record per
 * member. The first accepted Adicionar opens the file and the compressor, AdicionarArquivo reads a
 * file and passes through Adicionar, and Fechar ends the archive for good. Queued bytes share one
 * buffer, while a separate running position counts them whether flushed or not and supplies the
 * offsets. The first failure sticks: later additions are refused and Fechar discards the work with
 * that first reason.
 */
#include "platform/zip/compactacao.h"

#include "platform/gravacao_inteira.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace UFuncoesGerais {

namespace {

// Serves both as the mask for a low half and as the bound of a 32-bit field. The value itself is
// the format's "see the 64-bit field" mark, hence the tests with >= rather than >.
constexpr quint32 kLimite32 = 0xFFFFFFFFu;
constexpr quint16 kVersao20 = 20, kVersao45 = 45;  // Deflate; the 64-bit directory
// Unix, as the archives CompactarArquivos writes: readers on Unix take the mode from it
constexpr quint16 kFeitoPor = (3u << 8) | 63u;
constexpr quint32 kAtributos = 0100666u << 16;
constexpr quint16 kFlagMaximo = 0x0002;  // Deflate at its highest level
constexpr quint16 kFlagUtf8 = 0x0800;
constexpr qsizetype kBloco = 1 << 20;  // bytes gathered before each write to the file

void le16(QByteArray& b, quint16 v)
{
    const char c[2] = {char(v & 0xFF), char(v >> 8)};
    b.append(c, 2);
}
void le32(QByteArray& b, quint32 v)
{
    const char c[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
    b.append(c, 4);
}
void le64(QByteArray& b, quint64 v)
{
    le32(b, quint32(v & kLimite32));
    le32(b, quint32(v >> 32));
}

// The member's time as the format keeps it (local time, two-second steps, from 1980).
void horaDos(const QDateTime& t, quint16* hora, quint16* data)
{
    // The year is stored as an offset from 1980, so an earlier one would go negative; date and
    // time are then both replaced, giving midnight of the first day the field can hold.
    const QDate d = t.date().year() < 1980 ? QDate(1980, 1, 1) : t.date();
    const QTime h = t.date().year() < 1980 ? QTime(0, 0) : t.time();
    *hora = quint16((h.hour() << 11) | (h.minute() << 5) | (h.second() / 2));
    *data = quint16(((d.year() - 1980) << 9) | (d.month() << 5) | d.day());
}

bool ascii(const QByteArray& s)
{
    // Without the cast, a signed char would never compare as 0x80 or more and every name would
    // pass for ASCII.
    for (char c : s)
        if (uchar(c) >= 0x80) return false;
    return true;
}

// Only "/" separates: "a/b.xml" gives "b.xml", and "a/" gives an empty name, which Adicionar
// refuses.
QString nomeNu(const QString& nome)
{
    const qsizetype i = nome.lastIndexOf(QLatin1Char('/'));
    return i < 0 ? nome : nome.mid(i + 1);
}

}  // namespace

struct ZipEmFluxo::Dados {
    // What the directory must repeat of a member. Contents of 4 GiB or more are refused, so only
    // the offset needs 64 bits.
    struct Membro {
        quint64 deslocamento = 0;
        quint32 crc = 0, comprimido = 0, tamanho = 0;
        quint32 inicioNome = 0;  // in `nomes`
        quint16 tamanhoNome = 0;
    };
    QString caminho;
    QSaveFile arquivo;
    // `aberto` turns true only once file and compressor are both ready; `fechado` is set by
    // whatever outcome Fechar reaches, so an archive is closed once.
    bool aberto = false, falhou = false, fechado = false;
    QString erro;
    z_stream z{};
    bool zPronto = false;
    quint16 hora = 0, data = 0;
    std::vector<Membro> membros;
    // Records point here by offset, not by address, since the array may move as it grows.
    QByteArray nomes;                  // every member's name, one after another
    QHash<QByteArray, quint32> indice;  // name → member
    QByteArray saida, comprimido;
    // Archive offset of the next byte, counting those still waiting in `saida`.
    quint64 posicao = 0;

    explicit Dados(const QString& c) : caminho(c), arquivo(c) {}
    ~Dados()
    {
        if (zPronto) deflateEnd(&z);
        if (aberto && !fechado) arquivo.cancelWriting();
    }

    // Keeps the first reason only, as later ones tend to be its consequences; returns false so
    // that callers can return it directly.
    bool falha(const QString& e)
    {
        if (!falhou) erro = e;
        falhou = true;
        return false;
    }
    // With `tudo` false, waits until a full block has gathered; with true, sends whatever is left.
    bool escrever(bool tudo)
    {
        if (saida.isEmpty() || (!tudo && saida.size() < kBloco)) return true;
        if (arquivo.write(saida) != saida.size())
            return falha(platform::MensagemNaoGravado(caminho));
        saida.clear();
        return true;
    }
    bool abrir()
    {
        if (aberto) return true;
        // The result is not tested here: a folder that could not be made shows as the failed open
        // below.
        QDir().mkpath(QFileInfo(caminho).absolutePath());
        // unbuffered: a write the disk cut short shows in its count (a buffered one is cut at the
        // commit, which still tells success)
        if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return falha(platform::MensagemNaoGravado(caminho));
        // the level and window CompactarArquivos's library uses, so a member's bytes are the same
        if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            return falha(QStringLiteral("compressão indisponível"));
        // The negative window bits above ask for bare Deflate data, without zlib's own header and
        // checksum, as zip members need. From here on the destructor must end the stream.
        zPronto = true;
        // Read once, so all members carry the same time, in their headers and in the directory
        // alike.
        horaDos(QDateTime::currentDateTime(), &hora, &data);
        saida.reserve(kBloco + (64 << 10));
        aberto = true;
        return true;
    }
};

ZipEmFluxo::ZipEmFluxo(const QString& zip) : d(std::make_unique<Dados>(zip)) {}
// Defined here because the unique_ptr needs Dados complete to destroy it.
ZipEmFluxo::~ZipEmFluxo() = default;

int ZipEmFluxo::Membros() const { return int(d->membros.size()); }
const QString& ZipEmFluxo::Caminho() const { return d->caminho; }

bool ZipEmFluxo::Adicionar(const QString& nome, const QByteArray& conteudo)
{
    if (d->falhou || d->fechado || !d->abrir()) return false;
    const QByteArray n = nomeNu(nome).toUtf8();
    // The length is measured in UTF-8 bytes, since that is what the 16-bit field counts.
    if (n.isEmpty() || n.size() > std::numeric_limits<quint16>::max())
        return d->falha(QStringLiteral("nome de arquivo inválido: %1").arg(nome));
    if (quint64(conteudo.size()) >= kLimite32) return d->falha(QStringLiteral("arquivo grande demais: %1").arg(nome));

    z_stream& z = d->z;
    deflateReset(&z);
    // With room for the worst case, a single Z_FINISH call can complete the member; any result but
    // Z_STREAM_END is a failure.
    d->comprimido.resize(qsizetype(deflateBound(&z, uLong(conteudo.size()))));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(conteudo.constData()));
    z.avail_in = uInt(conteudo.size());
    z.next_out = reinterpret_cast<Bytef*>(d->comprimido.data());
    z.avail_out = uInt(d->comprimido.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) return d->falha(QStringLiteral("falha ao comprimir %1").arg(nome));

    Dados::Membro m;
    m.deslocamento = d->posicao;
    m.crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(conteudo.constData()), uInt(conteudo.size())));
    m.comprimido = quint32(z.total_out);
    m.tamanho = quint32(conteudo.size());
    const quint16 flags = kFlagMaximo | (ascii(n) ? 0 : kFlagUtf8);

    QByteArray& s = d->saida;
    const qsizetype antes = s.size();
    // The member was compressed before its header is written, so checksum and sizes are already
    // known and no descriptor has to follow the data.
    le32(s, 0x04034b50);
    le16(s, kVersao20);
    le16(s, flags);
    le16(s, Z_DEFLATED);
    le16(s, d->hora);
    le16(s, d->data);
    le32(s, m.crc);
    le32(s, m.comprimido);
    le32(s, m.tamanho);
    le16(s, quint16(n.size()));
    le16(s, 0);
    s.append(n);
    s.append(d->comprimido.constData(), qsizetype(m.comprimido));
    d->posicao += quint64(s.size() - antes);

    // Adding A, B and A again leaves the directory as A (new data), B: the record is overwritten
    // where it stands, and the stored name and index entry still fit it.
    const auto achado = d->indice.constFind(n);
    if (achado != d->indice.constEnd()) {
        Dados::Membro& antigo = d->membros[*achado];
        m.inicioNome = antigo.inicioNome;
        m.tamanhoNome = antigo.tamanhoNome;
        antigo = m;
    } else {
        m.inicioNome = quint32(d->nomes.size());
        m.tamanhoNome = quint16(n.size());
        d->nomes.append(n);
        // The size before push_back is the index the new record will get.
        d->indice.insert(n, quint32(d->membros.size()));
        d->membros.push_back(m);
    }
    return d->escrever(false);
}

bool ZipEmFluxo::AdicionarArquivo(const QString& caminho)
{
    if (d->falhou || d->fechado) return false;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return d->falha(QStringLiteral("não foi possível ler %1").arg(caminho));
    return Adicionar(QFileInfo(caminho).fileName(), f.readAll());
}

bool ZipEmFluxo::Fechar(QString* erro)
{
    Dados& x = *d;
    // Drops the temporary file, then also removes an archive already standing under that name, so
    // an old one is not mistaken for this result.
    const auto recusar = [&] {
        if (x.aberto && !x.fechado) x.arquivo.cancelWriting();
        x.fechado = true;
        QFile::remove(x.caminho);
        if (erro) *erro = x.erro;
        return false;
    };
    // A second call touches nothing on disk.
    if (x.fechado) {
        if (erro) *erro = x.erro.isEmpty() ? QStringLiteral("arquivo já fechado") : x.erro;
        return false;
    }
    if (x.falhou) return recusar();
    if (x.membros.empty()) {
        // as CompactarArquivos: an archive of nothing is no archive
        x.fechado = true;
        if (x.aberto) x.arquivo.cancelWriting();
        QFile::remove(x.caminho);
        return true;
    }
    const quint64 inicioDiretorio = x.posicao;
    QByteArray& s = x.saida;
    for (const Dados::Membro& m : x.membros) {
        const bool longe = m.deslocamento >= kLimite32;
        // A view into `nomes`, without a copy; the array must not change while it is in use.
        const QByteArray n = QByteArray::fromRawData(x.nomes.constData() + m.inicioNome, m.tamanhoNome);
        const qsizetype antes = s.size();
        le32(s, 0x02014b50);
        le16(s, kFeitoPor);
        le16(s, longe ? kVersao45 : kVersao20);
        le16(s, kFlagMaximo | (ascii(n) ? 0 : kFlagUtf8));
        le16(s, Z_DEFLATED);
        le16(s, x.hora);
        le16(s, x.data);
        le32(s, m.crc);
        le32(s, m.comprimido);
        le32(s, m.tamanho);
        le16(s, quint16(n.size()));
        // 12 bytes: 2 of identifier, 2 of length and 8 of offset.
        le16(s, longe ? 12 : 0);  // the 64-bit offset's extra field
        le16(s, 0);
        le16(s, 0);
        le16(s, 0);
        le32(s, kAtributos);
        le32(s, longe ? kLimite32 : quint32(m.deslocamento));
        s.append(n);
        if (longe) {
            le16(s, 0x0001);
            le16(s, 8);
            le64(s, m.deslocamento);
        }
        x.posicao += quint64(s.size() - antes);
        if (!x.escrever(false)) return recusar();
    }
    const quint64 tamanhoDiretorio = x.posicao - inicioDiretorio;
    const quint64 total = x.membros.size();
    // 65,534 members still fit the plain record; 65,535 is already the mark that sends readers to
    // the 64-bit one.
    const bool zip64 = total >= 0xFFFF || inicioDiretorio >= kLimite32 || tamanhoDiretorio >= kLimite32;
    if (zip64) {
        const quint64 registro = x.posicao;
        le32(s, 0x06064b50);
        // Bytes of the record after this field: 2 + 2 + 4 + 4 + 4 × 8 = 44. A field added or
        // removed below changes it.
        le64(s, 44);
        le16(s, kFeitoPor);
        le16(s, kVersao45);
        le32(s, 0);
        le32(s, 0);
        le64(s, total);
        le64(s, total);
        le64(s, tamanhoDiretorio);
        le64(s, inicioDiretorio);
        // The locator, which leads from the archive's end back to the record at `registro`.
        le32(s, 0x07064b50);
        le32(s, 0);
        le64(s, registro);
        le32(s, 1);
    }
    le32(s, 0x06054b50);
    le16(s, 0);
    le16(s, 0);
    // a figure too large for its field is written as the field's highest value: readers then take
    // it from the 64-bit record
    le16(s, quint16(std::min<quint64>(total, 0xFFFF)));
    le16(s, quint16(std::min<quint64>(total, 0xFFFF)));
    le32(s, quint32(std::min<quint64>(tamanhoDiretorio, kLimite32)));
    le32(s, quint32(std::min<quint64>(inicioDiretorio, kLimite32)));
    le16(s, 0);
    // The tail is usually shorter than a block, so it must be forced out before the commit.
    if (!x.escrever(true)) return recusar();
    if (!x.arquivo.commit()) {
        x.falha(platform::MensagemNaoGravado(x.caminho));
        x.fechado = true;
        QFile::remove(x.caminho);
        if (erro) *erro = x.erro;
        return false;
    }
    x.fechado = true;
    return true;
}

}  // namespace UFuncoesGerais
