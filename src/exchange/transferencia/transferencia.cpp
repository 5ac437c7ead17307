#include "exchange/transferencia/transferencia.h"
#include "platform/campo_fixo.h"

#include "platform/cp1252.h"
#include "platform/gravacao_inteira.h"
#include "products/estoque.h"
#include "products/pesquisa.h"
#include "shell/funcoes_sql.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QSqlQuery>

namespace exchange {

namespace {
constexpr const char* kTrava = "qvr-transfere-produtos";

int proximoNumero(QSqlDatabase db)
{
    // two stations never draw one number: the lock holds until the posting ends
    funcoes::ValorSQL(QStringLiteral("select pg_advisory_xact_lock(hashtext(:pT))"), {{QStringLiteral(":pT"), QLatin1String(kTrava)}}, db);
    return funcoes::ValorSQL(QStringLiteral("select coalesce(max(numero), 0) + 1 from transfere_produtos"), {}, db).toInt();
}

// The row's key: a number of the table's sequence, which no other posting ever gets.
qint64 inserirLinha(QSqlDatabase db, int numero, const QDate& hoje, const QString& tipo, qint64 codigo, const QString& nome,
                    const LinhaTransferencia& l, const QString& hash)
{
    return funcoes::ValorSQL(
        QStringLiteral("insert into transfere_produtos (numero, data, tipo, codigo_produto, nome_produto, custo, preco_vista, "
                       "qtd_transferida, hash_arquivo) values (:pNum, :pData, :pTipo, :pCod, :pNome, CAST(:pCusto AS NUMERIC), "
                       "CAST(:pPreco AS NUMERIC), CAST(:pQtd AS NUMERIC), :pHash) returning codigo"),
        {{QStringLiteral(":pNum"), numero},
         {QStringLiteral(":pData"), hoje},
         {QStringLiteral(":pTipo"), tipo},
         {QStringLiteral(":pCod"), codigo},
         {QStringLiteral(":pNome"), nome.left(100)},
         {QStringLiteral(":pCusto"), l.custo.toString()},
         {QStringLiteral(":pPreco"), l.precoVista.toString()},
         {QStringLiteral(":pQtd"), l.qtd.toString()},
         {QStringLiteral(":pHash"), hash.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(hash)}},
        db)
        .toLongLong();
}

// Whether the posting whose first row got this key is in the database: read after a commit whose
// answer was lost, on the connection made again. The key is the posting's own, never the number,
// which another station takes when the posting was not committed.
bool linhaGravada(QSqlDatabase db, qint64 chave)
{
    return chave > 0 && funcoes::ValorSQL(QStringLiteral("select exists (select 1 from transfere_produtos where codigo = :pCod)"),
                                          {{QStringLiteral(":pCod"), chave}}, db)
                            .toBool();
}

enum class Sinal { Positivo, NaoNegativo };

// A figure of the file within what the sender writes and the stock and cost columns hold: a line
// hand-edited or damaged would otherwise take goods out of the stock on a receive (a negative
// quantity) or give the product a negative cost, or fail on the server's overflow.
Decimal numero(const QString& t, int linha, const char* campo, Sinal sinal)
{
    bool ok = false;
    // the file's separator is ',' with no thousands mark: a '.' is not a number of this file
    const Decimal d = t.contains(u'.') ? Decimal() : Decimal::fromString(t.trimmed(), &ok);
    if (!ok)
        throw ETransferencia(QStringLiteral("A linha %1 do arquivo tem %2 inválido: \"%3\".").arg(linha).arg(QString::fromUtf8(campo), t));
    static const Decimal limite = Decimal::fromInt(1000000000);
    if ((sinal == Sinal::Positivo ? d <= Decimal() : d < Decimal()) || d >= limite)
        throw ETransferencia(QStringLiteral("A linha %1 do arquivo tem %2 fora do limite: \"%3\" (deve ser %4 e menor que "
                                            "1.000.000.000). Peça à outra loja o arquivo como ela o gravou.")
                                 .arg(linha)
                                 .arg(QString::fromUtf8(campo), t,
                                      sinal == Sinal::Positivo ? QStringLiteral("maior que zero")
                                                               : QStringLiteral("zero ou mais")));
    return d;
}

// A line the receive would refuse by the rule above is not sent: its goods would leave this store's
// stock for a file the other store can never receive.
void conferirLinhaEnviada(const LinhaTransferencia& l)
{
    static const Decimal limite = Decimal::fromInt(1000000000);
    const struct {
        const char* campo;
        Decimal valor;
        Sinal sinal;
    } figuras[] = {{"quantidade", l.qtd, Sinal::Positivo}, {"custo", l.custo, Sinal::NaoNegativo},
                   {"preço", l.precoVista, Sinal::NaoNegativo}};
    for (const auto& f : figuras) {
        if ((f.sinal == Sinal::Positivo ? f.valor > Decimal() : f.valor >= Decimal()) && f.valor < limite) continue;
        throw ETransferencia(QStringLiteral("O produto %1 (%2) tem %3 fora do limite: \"%4\" (deve ser %5 e menor que "
                                            "1.000.000.000); a outra loja não receberia o arquivo.")
                                 .arg(QString::number(l.codigo), l.nome, QString::fromUtf8(f.campo),
                                      f.valor.toShortString(QLatin1Char(',')),
                                      f.sinal == Sinal::Positivo ? QStringLiteral("maior que zero")
                                                                 : QStringLiteral("zero ou mais")));
    }
}
}  // namespace

QString NumeroTransferencia(const Decimal& d) { return d.toShortString(QLatin1Char(',')); }

QByteArray ArquivoTransferencia(const QString& cnpj, const std::vector<LinhaTransferencia>& linhas)
{
    QString t = cnpj + QStringLiteral("|\r\n") + kCabecalhoTransferencia + QStringLiteral("\r\n") + QStringLiteral("\r\n");
    for (const LinhaTransferencia& l : linhas) {
        t += QStringLiteral("%1|%2|%3|%4|%5|")
                 .arg(l.codigo)
                 .arg(platform::SemCaracteresDeControle(l.nome), NumeroTransferencia(l.qtd), NumeroTransferencia(l.custo),
                      NumeroTransferencia(l.precoVista));
        if (!l.gtin.trimmed().isEmpty()) t += platform::SemCaracteresDeControle(l.gtin.trimmed()) + QLatin1Char('|');
        t += QStringLiteral("\r\n");
    }
    return Cp1252::encode(t);
}

bool MesmoCnpj(const QString& doArquivo, const QString& daLoja)
{
    // the letters stay: a CNPJ may hold them in its first twelve places
    const auto semPontuacao = [](const QString& t) {
        QString d;
        for (QChar c : t.toUpper())
            if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z')) d += c;
        return d;
    };
    const QString loja = semPontuacao(daLoja);
    return !loja.isEmpty() && semPontuacao(doArquivo) == loja;
}

namespace {
QString sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The file's entries as the receive reads them: its text (UTF-8 when the bytes are valid UTF-8, as
// an editor that opened and saved the file leaves it, else the sender's cp1252), every line cut at
// its TABs, the CRs and the empty pieces dropped.
QStringList entradasDoArquivo(const QByteArray& bytes)
{
    QByteArray b = bytes;
    if (b.startsWith("\xEF\xBB\xBF")) b = b.mid(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(b);
    if (utf8.hasError()) texto = Cp1252::decode(b);
    QStringList entradas;
    for (QString linha : texto.split(u'\n')) {
        linha.remove(u'\r');
        for (const QString& p : linha.split(u'\t'))
            if (!p.isEmpty()) entradas << p;
    }
    return entradas;
}

QString hashDasEntradas(const QStringList& entradas) { return sha256(entradas.join(u'\n').toUtf8()); }
}  // namespace

QString HashArquivo(const QByteArray& bytes) { return hashDasEntradas(entradasDoArquivo(bytes)); }

ArquivoRecebido LerArquivoTransferencia(const QByteArray& bytes)
{
    ArquivoRecebido a;
    const QStringList entradas = entradasDoArquivo(bytes);
    a.hash = hashDasEntradas(entradas);
    a.hashBytes = sha256(bytes);
    if (entradas.isEmpty()) throw ETransferencia(QStringLiteral("O arquivo está vazio."));
    a.cnpj = entradas[0].section(u'|', 0, 0);
    for (int i = 2; i < entradas.size(); ++i) {
        const QStringList f = entradas[i].split(u'|');
        if (f.size() < 5) throw ETransferencia(QStringLiteral("A linha %1 do arquivo não tem os cinco campos.").arg(i + 2));
        // every product line ends by its '|': one that does not was cut in its last field (a file
        // written or copied half-way), whose price or GTIN would be read as another
        if (f.size() < 6 || !f.last().trimmed().isEmpty())
            throw ETransferencia(QStringLiteral("A linha %1 do arquivo está incompleta (não termina em \"|\"): o arquivo pode ter "
                                                "sido gravado ou copiado pela metade. Peça à outra loja o arquivo inteiro.")
                                     .arg(i + 2));
        LinhaTransferencia l;
        bool ok = false;
        l.codigo = f[0].trimmed().toLongLong(&ok);
        if (!ok) throw ETransferencia(QStringLiteral("A linha %1 do arquivo tem código inválido: \"%2\".").arg(i + 2).arg(f[0]));
        l.nome = f[1];
        l.qtd = numero(f[2], i + 2, "quantidade", Sinal::Positivo);
        l.custo = numero(f[3], i + 2, "custo", Sinal::NaoNegativo);
        l.precoVista = numero(f[4], i + 2, "preço", Sinal::NaoNegativo);
        if (f.size() > 5) l.gtin = f[5].trimmed();
        l.hashArquivo = a.hash;
        a.linhas.push_back(l);
    }
    return a;
}

void ProporProdutosLocais(QSqlDatabase db, std::vector<LinhaTransferencia>& linhas)
{
    if (linhas.empty()) return;
    std::vector<qint64> codigos;
    QStringList gtins;
    for (const LinhaTransferencia& l : linhas) {
        codigos.push_back(l.codigo);
        // fields of the file never hold the separator; a GTIN typed here could
        gtins << QString(l.gtin.left(13)).replace(QLatin1Char('|'), QLatin1Char(' '));
    }
    // every line in one statement: the link first, then the GTIN, then the code as a GTIN, then the code itself
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("select x.i, m.codigo, m.nome, coalesce(m.preco_vista, 0)::text from "
                                    "unnest(CAST(:pCods AS BIGINT[]), string_to_array(CAST(:pGtins AS VARCHAR), '|')) "
                                    "with ordinality as x(cod, gtin, i) cross join lateral (select v.codigo, v.nome, v.preco_vista from (select "
                                    "p.vincula_transfere as c, 1 as o from produtos p where p.codigo = x.cod and "
                                    "p.vincula_transfere is not null union all select e.codigo, 2 from produtos e where "
                                    "e.codigo_ean = nullif(x.gtin, '') union all select e.codigo, 3 from produtos e where "
                                    "e.codigo_ean = x.cod::varchar union all select x.cod, 4) a join produtos v on "
                                    "v.codigo = a.c order by a.o, v.codigo limit 1) m"),
                     {{QStringLiteral(":pCods"), funcoes::ListaInteiros(codigos)},
                      {QStringLiteral(":pGtins"), gtins.join(QLatin1Char('|'))}});
    while (q.next()) {
        const qint64 i = q.value(0).toLongLong() - 1;
        if (i < 0 || i >= qint64(linhas.size())) continue;
        LinhaTransferencia& l = linhas[size_t(i)];
        l.codigoLocal = q.value(1).toLongLong();
        l.nomeLocal = q.value(2).toString();
        l.precoVistaLocal = Decimal::fromString(q.value(3).toString());
    }
}

QString CnpjEmitente(QSqlDatabase db, int estacao)
{
    return funcoes::ValorSQL(QStringLiteral("select emitente_cnpj from parametros_nota where estacao = :pEst order by loja "
                                            "limit 1"),
                             {{QStringLiteral(":pEst"), estacao}}, db)
        .toString()
        .trimmed();
}

int EnviarTransferencia(UFuncoesProdutos::ServicoEstoque& estoque, const QString& cnpj,
                        const std::vector<LinhaTransferencia>& linhas, const QString& arquivo, const QDate& hoje,
                        const std::function<void(int)>& aposLinha)
{
    if (linhas.empty()) throw ETransferencia(kMsgListaVazia);
    if (cnpj.trimmed().isEmpty()) throw ETransferencia(kMsgSemCnpj);
    for (const LinhaTransferencia& l : linhas) conferirLinhaEnviada(l);
    // each product's GTIN goes with it, so the receiving store finds it under its own code
    std::vector<LinhaTransferencia> comGtin = linhas;
    {
        std::vector<qint64> codigos;
        for (const LinhaTransferencia& l : comGtin) codigos.push_back(l.codigo);
        QSqlQuery q(estoque.Banco());
        funcoes::Executa(q,
                         QStringLiteral("select x.i, coalesce(p.codigo_ean, '') from unnest(CAST(:pCods AS BIGINT[])) "
                                        "with ordinality as x(cod, i) join produtos p on p.codigo = x.cod"),
                         {{QStringLiteral(":pCods"), funcoes::ListaInteiros(codigos)}});
        while (q.next()) {
            const qint64 i = q.value(0).toLongLong() - 1;
            if (i >= 0 && i < qint64(comGtin.size()) && comGtin[size_t(i)].gtin.isEmpty())
                comGtin[size_t(i)].gtin = q.value(1).toString().trimmed();
        }
    }
    // Written whole under a name of this run's own beside the file, and put in its place only once
    // the stock moved: another station sending to the same file meanwhile writes its own.
    QSaveFile f(arquivo);
    f.setDirectWriteFallback(false);
    const QByteArray bytes = ArquivoTransferencia(cnpj, comGtin);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !platform::TudoNoDisco(f)) {
        f.cancelWriting();
        throw ETransferencia(platform::MensagemNaoGravado(arquivo));
    }
    QSqlDatabase db = estoque.Banco();
    int n = 0;
    qint64 primeira = 0;
    try {
        // a send whose commit's answer was lost is read back by its first row: the goods left, and
        // its file goes in place as after any send
        funcoes::EmTransacaoConferida(db, [&] {
            n = proximoNumero(db);
            primeira = 0;
            // as on the receive: a stock the column cannot hold is told before any stock moves
            std::vector<std::pair<qint64, Decimal>> saidas;
            for (const LinhaTransferencia& l : linhas) saidas.emplace_back(l.codigo, Decimal() - l.qtd);
            if (const auto fora = UFuncoesProdutos::EstoqueQueNaoCabe(db, saidas))
                throw ETransferencia(QStringLiteral("O produto %1 (%2) tem estoque %3 e a transferência retira %4: o estoque "
                                                    "passaria a %5, fora do limite (deve ser maior que -%6); nada foi "
                                                    "enviado.")
                                         .arg(QString::number(fora->codigo), fora->nome.trimmed(),
                                              NumeroTransferencia(fora->atual), NumeroTransferencia(-fora->variacao),
                                              NumeroTransferencia(fora->Novo()), fora->limite.toStringBR(0, true)));
            for (size_t i = 0; i < linhas.size(); ++i) {
                const LinhaTransferencia& l = linhas[i];
                UFuncoesProdutos::Movimento m;
                m.codigo = l.codigo;
                m.variacao = Decimal() - l.qtd;
                m.motivo = QStringLiteral("TRANSFERENCIA DE PRODUTOS (SAIDA)");
                m.cupom = n;
                m.ultimaSaida = hoje;
                estoque.Movimentar(m);
                const qint64 chave = inserirLinha(db, n, hoje, QStringLiteral("S"), l.codigo, l.nome, l, QString());
                if (primeira == 0) primeira = chave;
                if (aposLinha) aposLinha(static_cast<int>(i));
            }
        }, [&] { return linhaGravada(db, primeira); });
    } catch (...) {
        f.cancelWriting();
        throw;
    }
    if (!f.commit())
        throw ETransferenciaGravada(QStringLiteral("A transferência nº %1 foi gravada e o estoque baixado, mas o arquivo %2 "
                                                   "não pôde ser gravado. Verifique se a pasta existe, se há permissão de "
                                                   "gravação nela e espaço livre no disco.")
                                        .arg(n)
                                        .arg(arquivo));
    return n;
}

std::optional<ImportacaoAnterior> ArquivoJaImportado(QSqlDatabase db, const QString& hash, const QString& hashBytes)
{
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("select data, numero from transfere_produtos where tipo = 'E' and hash_arquivo in (:pHash, "
                                    ":pBytes) order by numero desc limit 1"),
                     {{QStringLiteral(":pHash"), hash}, {QStringLiteral(":pBytes"), hashBytes.isEmpty() ? hash : hashBytes}});
    if (!q.next()) return std::nullopt;
    return ImportacaoAnterior{q.value(0).toDate(), q.value(1).toInt()};
}

QString PerguntaReimportar(const ImportacaoAnterior& a)
{
    return QStringLiteral("Este arquivo já foi importado em %1 (transferência nº %2). Importar de novo?")
        .arg(a.data.toString(QStringLiteral("dd/MM/yyyy")))
        .arg(a.numero);
}

int ReceberTransferencia(UFuncoesProdutos::ServicoEstoque& estoque, const ArquivoRecebido& arquivo,
                         const std::vector<LinhaTransferencia>& linhas, const QDate& hoje,
                         const std::optional<Reimportacao>& reimportar)
{
    if (linhas.empty()) throw ETransferencia(kMsgListaVazia);
    for (const LinhaTransferencia& l : linhas)
        if (l.codigoLocal <= 0) throw ETransferencia(kMsgPreenchaProdutos);
    QSqlDatabase db = estoque.Banco();
    int n = 0;
    qint64 primeira = 0;
    // a receive whose commit's answer was lost is read back by its first row, not told as failed
    funcoes::EmTransacaoConferida(db, [&] {
        n = proximoNumero(db);
        primeira = 0;
        const auto hashDe = [&](const LinhaTransferencia& l) { return l.hashArquivo.isEmpty() ? arquivo.hash : l.hashArquivo; };
        QStringList hashes;
        for (const LinhaTransferencia& l : linhas)
            if (!hashDe(l).isEmpty() && !hashes.contains(hashDe(l))) hashes << hashDe(l);
        // under the numbering lock: two stations receiving one file at once post it once
        for (const QString& hash : hashes) {
            const auto antes = ArquivoJaImportado(db, hash, hash == arquivo.hash ? arquivo.hashBytes : QString());
            if (!antes) continue;
            if (!reimportar)
                throw ETransferencia(QStringLiteral("Este arquivo já foi importado em %1 (transferência nº %2); nada foi "
                                                    "lançado.")
                                         .arg(antes->data.toString(QStringLiteral("dd/MM/yyyy")))
                                         .arg(antes->numero));
            funcoes::ExecuteSQL(QStringLiteral("insert into log (estacao, operacao, codigo_usuario, nome_usuario) values "
                                               "(:pEst, :pOp, :pUsu, :pNome)"),
                                {{QStringLiteral(":pEst"), reimportar->estacao},
                                 {QStringLiteral(":pOp"), QStringLiteral("TRANSFERENCIA DE PRODUTOS IMPORTADA DE NOVO: "
                                                                         "ARQUIVO JA IMPORTADO NA TRANSFERENCIA %1, AGORA %2")
                                                              .arg(antes->numero)
                                                              .arg(n)},
                                 {QStringLiteral(":pUsu"), reimportar->idUsuario},
                                 {QStringLiteral(":pNome"), reimportar->usuario.left(100)}},
                                db);
        }
        // a stock the column cannot hold would end the receive in the server's overflow: told by the
        // product and its figures, before any stock moves
        std::vector<std::pair<qint64, Decimal>> entradas;
        for (const LinhaTransferencia& l : linhas) entradas.emplace_back(l.codigoLocal, l.qtd);
        if (const auto fora = UFuncoesProdutos::EstoqueQueNaoCabe(db, entradas))
            throw ETransferencia(QStringLiteral("O produto %1 (%2) tem estoque %3 e a transferência traz %4: o estoque passaria a "
                                                "%5, fora do limite (deve ser menor que %6); nada foi lançado.")
                                     .arg(QString::number(fora->codigo), fora->nome.trimmed(),
                                          NumeroTransferencia(fora->atual), NumeroTransferencia(fora->variacao),
                                          NumeroTransferencia(fora->Novo()), fora->limite.toStringBR(0, true)));
        for (const LinhaTransferencia& l : linhas) {
            UFuncoesProdutos::Movimento m;
            m.codigo = l.codigoLocal;
            m.variacao = l.qtd;
            m.motivo = QStringLiteral("TRANSFERENCIA DE PRODUTOS (ENTRADA)");
            m.cupom = n;
            m.ultimaEntrada = hoje;
            const UFuncoesProdutos::Resultado r = estoque.Movimentar(m);
            funcoes::ExecuteSQL(QStringLiteral("update produtos set custo = CAST(:pCusto AS NUMERIC) where codigo = :pCod"),
                                {{QStringLiteral(":pCusto"), l.custo.toString()}, {QStringLiteral(":pCod"), l.codigoLocal}}, db);
            funcoes::ExecuteSQL(QStringLiteral("update produtos set vincula_transfere = :pLocal where codigo = :pCod"),
                                {{QStringLiteral(":pLocal"), l.codigoLocal}, {QStringLiteral(":pCod"), l.codigo}}, db);
            const qint64 chave =
                inserirLinha(db, n, hoje, QStringLiteral("E"), l.codigoLocal, l.nomeLocal.isEmpty() ? r.nome : l.nomeLocal, l, hashDe(l));
            if (primeira == 0) primeira = chave;
        }
    }, [&] { return linhaGravada(db, primeira); });
    return n;
}

}  // namespace exchange

namespace exchange {

namespace {
ProdutoTransferencia produtoDe(const QSqlQuery& q)
{
    return {q.value(0).toLongLong(), q.value(1).toString(), Decimal::fromString(q.value(2).toString()),
            Decimal::fromString(q.value(3).toString()), Decimal::fromString(q.value(4).toString())};
}
const QString kSelectProdutos = QStringLiteral(
    "select codigo, nome, coalesce(custo, 0)::text, coalesce(preco_vista, 0)::text, coalesce(estoque, 0)::text from produtos ");
}  // namespace

std::vector<ProdutoTransferencia> PesquisarProdutosTransferencia(QSqlDatabase db, const QString& texto)
{
    const QString t = texto.trimmed();
    QSqlQuery q(db);
    bool numero = false;
    const qint64 codigo = t.toLongLong(&numero);
    // Where names sort by their bytes the page is one range of the name index read in order.
    const QString ordem = QStringLiteral(" order by %1, codigo limit %2")
                              .arg(pesquisa::OrdemDeBytes(db) ? QStringLiteral("nome using ~<~") : QStringLiteral("nome"))
                              .arg(kPaginaTransferencia);
    if (t.isEmpty()) funcoes::Executa(q, kSelectProdutos + ordem);
    else if (numero)
        funcoes::Executa(q, kSelectProdutos + QStringLiteral("where codigo = :pCod"), {{QStringLiteral(":pCod"), codigo}});
    else
        funcoes::Executa(q, kSelectProdutos + QStringLiteral("where nome like :pNome") + ordem,
                         {{QStringLiteral(":pNome"), QLatin1Char('%') + t + QLatin1Char('%')}});
    std::vector<ProdutoTransferencia> r;
    while (q.next()) r.push_back(produtoDe(q));
    return r;
}

std::optional<ProdutoTransferencia> ProdutoTransferenciaPorCodigo(QSqlDatabase db, qint64 codigo)
{
    QSqlQuery q(db);
    funcoes::Executa(q, kSelectProdutos + QStringLiteral("where codigo = :pCod"), {{QStringLiteral(":pCod"), codigo}});
    if (!q.next()) return std::nullopt;
    return produtoDe(q);
}

}  // namespace exchange
