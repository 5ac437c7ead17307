/*
 * Builds the printable bills of one credit note in three stages: it reads the note and refuses it
 * unless it is on credit, stores the amount in words of its instalments in a transaction, then
 * lays out one detail band over the instalment rows. The order matters: the query that feeds the
 * report reads valor_escrito, so it has to run after that transaction. Data of the note, customer
 * and emitter goes into the band as fixed text, while rank, value, due date and words are fields
 * resolved for each instalment row. The running position `y` ties the layout calls together, so
 * they must stay in print order.
 */
#include "invoicing/nfe/duplicata_nfe.h"

#include "platform/currency.h"
#include "shell/funcoes_sql.h"
#include "shell/funcoes_texto.h"

#include <QImage>
#include <QSqlQuery>

#include <utility>
#include <vector>

namespace nfedesk {

namespace {

// The first row of a query as a field view (empty view when none).
std::shared_ptr<report::VisaoDados> visaoDuplicata(QSqlDatabase db, const QString& sql, const funcoes::Parametros& p)
{
    QSqlQuery q(db);
    report::PrepararConsultaExata(q);
    funcoes::Executa(q, sql, p);
    // Nothing here limits the rows: the same helper gives the views read only at row 0 and the
    // instalment rows that the report runs over.
    return report::VisaoDados::daConsulta(q);
}

// Reads row 0 as text. A null view or one without rows gives an empty string, so a customer or
// emitter that is not found leaves blanks on the bill instead of stopping it.
QString valorDuplicata(const std::shared_ptr<report::VisaoDados>& v, const char* campo)
{
    return v && v->quantidade() > 0 ? v->valor(0, QString::fromLatin1(campo)).toString() : QString();
}

}  // namespace

Duplicatas MontarDuplicatas(QSqlDatabase db, LojaNFe loja, int numero, const QString& logo)
{
    Duplicatas out;
    // One parameter set serves the three statements that filter by the note's number. Each of them
    // appends loja.Condicao(), whose placeholders are filled from here, so the two have to be used
    // together.
    const funcoes::Parametros pNota = loja.Com({{QStringLiteral(":wN"), numero}});
    const auto nota = visaoDuplicata(db,
                                     QStringLiteral("SELECT numero, loja, emissao, tipo, valor_nota, desconto, codigo_cliente, "
                                                    "nome_cliente FROM nota1 WHERE numero = :wN")
                                         + loja.Condicao(),
                                     pNota);
    // The row count is tested first, so a number that does not exist gets the same refusal as a
    // note that is not on credit. `relatorio` stays null on this path.
    if (nota->quantidade() == 0 || valorDuplicata(nota, "tipo").trimmed() != QLatin1String("1")) {
        out.recusa = QStringLiteral("Esta nota não é a prazo, impossivel gerar duplicata!");
        return out;
    }
    // The store is taken from the row and not from `loja`, because the filter may carry no store,
    // while the update and the emitter query below need a real one.
    const int lojaNota = nota->valor(0, QStringLiteral("loja")).toInt();

    // the amount in words of each instalment is kept with it
    funcoes::EmTransacao(db, [&] {
        QSqlQuery q(db);
        // FOR UPDATE keeps the instalments from changing between the reading of a value and the
        // writing of its words. The value travels as text into Currency, so no binary floating
        // point comes between the column and the words.
        funcoes::Executa(q, QStringLiteral("SELECT pk, valor::text FROM nota3 WHERE numero = :wN") + loja.Condicao()
                                + QStringLiteral(" ORDER BY pk FOR UPDATE"),
                         pNota);
        // The rows are read out completely before the first UPDATE runs on the same connection.
        // The list lives inside the lambda, so a repeated run would start with an empty one.
        std::vector<std::pair<qint64, QString>> extensos;
        while (q.next())
            extensos.emplace_back(q.value(0).toLongLong(), funcoes::Extenso(Currency::fromString(q.value(1).toString())));
        for (const auto& [pk, texto] : extensos)
            funcoes::ExecuteSQL(QStringLiteral("UPDATE nota3 SET valor_escrito = :pTexto WHERE pk = :pPk AND loja = :pLoja"),
                                {{QStringLiteral(":pTexto"), texto}, {QStringLiteral(":pPk"), pk}, {QStringLiteral(":pLoja"), lojaNota}},
                                db);
    });

    auto r = std::make_unique<report::Relatorio>();
    r->titulo = QStringLiteral("DuplicateNfe");
    // The rank follows the key order and closes gaps: instalments with keys 501, 504 and 509
    // become 1, 2 and 3. It must keep the same order as the final ORDER BY, or the bills would
    // print out of sequence.
    r->setDados(visaoDuplicata(db,
                               QStringLiteral("SELECT rank() OVER (ORDER BY pk) AS rank, to_char(vencimento, 'DD/MM/YYYY') AS vencimento, valor, "
                                              "numero, valor_escrito "
                                              "FROM nota3 WHERE numero = :wN")
                                   + loja.Condicao() + QStringLiteral(" ORDER BY pk"),
                               pNota));
    // `pessoa` picks the documents: 'F' gives CPF and RG, 'J' gives CNPJ and IE. Any other value,
    // or a null document, makes the whole expression null in SQL, so the line prints blank, label
    // included.
    const auto cliente = visaoDuplicata(
        db,
        QStringLiteral("SELECT endereco, numero, bairro, complemento, nome_cidade, nome_estado, cep, "
                       "CAST(CASE pessoa WHEN 'F' THEN 'Inscrição CPF.: ' || cpf WHEN 'J' THEN 'Inscrição CNPJ.: ' || cnpj END "
                       "AS VARCHAR(100)) AS dados, CAST(CASE pessoa WHEN 'F' THEN 'Inscrição RG.: ' || rg WHEN 'J' THEN "
                       "'Inscrição ESTADUAL.: ' || ie END AS VARCHAR(100)) AS dados2 FROM clientes WHERE codigo = :wCod"),
        {{QStringLiteral(":wCod"), nota->valor(0, QStringLiteral("codigo_cliente"))}});
    const auto emitente = visaoDuplicata(
        db,
        QStringLiteral("SELECT emitente_razaosocial, emitente_nomefantasia, emitente_cnpj, emitente_ie, emitente_im, "
                       "emitente_logradouro, emitente_numero, emitente_bairro, emitente_complemento, emitente_cidade, "
                       "emitente_uf, emitente_cep, emitente_telefone FROM parametros_nota WHERE loja = :pLoja LIMIT 1"),
        {{QStringLiteral(":pLoja"), lojaNota}});

    const QString numeroNota = QString::number(numero);
    const QString razao = valorDuplicata(emitente, "emitente_razaosocial");
    const report::Fonte normal = report::Fonte::arial(9);
    const report::Fonte titulo = report::Fonte::arial(12, true);
    // The heights below add up to 460 of these 560 units: 108 for the six heading lines, 6 of gap,
    // 92 for the two boxes, 144 for the eight lines after them, 24 for the words, 50 for the
    // acknowledgement and 36 for date and signature. Lines added later have to fit in the
    // remainder.
    report::Banda& b = r->adicionarBanda(report::PapelBanda::Detalhe, QStringLiteral("Duplicata"), 560);
    double y = 0;
    auto linhaTexto = [&](const QString& nome, const QString& texto, const report::Fonte& f) {
        b.texto(nome, QRectF(0, y, 720, 16), texto, f);
        y += 18;
    };
    // An empty path or an image that cannot be read just leaves the logo out. It sits at the right
    // edge at a fixed position and does not move `y`, so the text below falls in the same place
    // with or without it.
    if (!logo.isEmpty()) {
        const QImage img(logo);
        if (!img.isNull())
            b.imagem(QStringLiteral("Logo"), QRectF(620, 0, 100, 60), img);
    }
    linhaTexto(QStringLiteral("Razao"), razao, titulo);
    linhaTexto(QStringLiteral("Fantasia"), valorDuplicata(emitente, "emitente_nomefantasia"), normal);
    // The values go through one arg() call with several arguments, which replaces the markers in a
    // single pass. With chained calls, a "%2" inside a name or address would be taken for a
    // marker.
    linhaTexto(QStringLiteral("Documentos"),
               QStringLiteral("CNPJ: %1   IE: %2   IM: %3")
                   .arg(valorDuplicata(emitente, "emitente_cnpj"), valorDuplicata(emitente, "emitente_ie"),
                        valorDuplicata(emitente, "emitente_im")),
               normal);
    linhaTexto(QStringLiteral("Endereco"),
               QStringLiteral("%1, %2 %3 - %4")
                   .arg(valorDuplicata(emitente, "emitente_logradouro"), valorDuplicata(emitente, "emitente_numero"),
                        valorDuplicata(emitente, "emitente_complemento"), valorDuplicata(emitente, "emitente_bairro")),
               normal);
    linhaTexto(QStringLiteral("Cidade"),
               QStringLiteral("Cidade : %1 UF: %2 CEP: %3 Telefone: %4")
                   .arg(valorDuplicata(emitente, "emitente_cidade"), valorDuplicata(emitente, "emitente_uf"),
                        valorDuplicata(emitente, "emitente_cep"), valorDuplicata(emitente, "emitente_telefone")),
               normal);
    linhaTexto(QStringLiteral("Emissao"),
               QStringLiteral("DATA DE EMISSÃO: ") + nota->valor(0, QStringLiteral("emissao")).toDate().toString(QStringLiteral("dd/MM/yyyy")),
               normal);
    y += 6;
    // Inside a box the texts are placed by offset from `y`, labels at 2 and values at 20, so the
    // lowest ends at 36 of the 40 units. `y` moves only after the box is complete, by 46, which
    // leaves 6 units of space.
    b.retangulo(QStringLiteral("CaixaFatura"), QRectF(0, y, 720, 40));
    b.texto(QStringLiteral("Fatura"), QRectF(4, y + 2, 200, 16), QStringLiteral("FATURA"), report::Fonte::arial(9, true));
    b.texto(QStringLiteral("FaturaNumero"), QRectF(4, y + 20, 200, 16), numeroNota, normal);
    b.texto(QStringLiteral("FaturaValor"), QRectF(220, y + 20, 200, 16), valorDuplicata(nota, "valor_nota"), normal);
    y += 46;
    b.retangulo(QStringLiteral("CaixaDuplicata"), QRectF(0, y, 720, 40));
    b.texto(QStringLiteral("Duplicata"), QRectF(4, y + 2, 200, 16), QStringLiteral("DUPLICATA"), report::Fonte::arial(9, true));
    b.texto(QStringLiteral("RotuloNumero"), QRectF(220, y + 2, 120, 16), QStringLiteral("NÚMERO"), normal);
    // An expression evaluated per row, with the note's number written into it as a literal: for
    // note 1234 it is '1234 - ' + rank, so the second instalment prints "1234 - 2".
    b.campo(QStringLiteral("Numero"), QRectF(220, y + 20, 120, 16), QStringLiteral("'%1 - ' + rank").arg(numeroNota), normal);
    b.texto(QStringLiteral("RotuloValor"), QRectF(360, y + 2, 120, 16), QStringLiteral("VALOR"), normal);
    b.campo(QStringLiteral("Valor"), QRectF(360, y + 20, 120, 16), QStringLiteral("valor"), normal, report::Alinhamento::Direita,
            QStringLiteral("#,##0.00"));
    b.texto(QStringLiteral("RotuloVencimento"), QRectF(500, y + 2, 120, 16), QStringLiteral("VENCIMENTO"), normal);
    b.campo(QStringLiteral("Vencimento"), QRectF(500, y + 20, 120, 16), QStringLiteral("vencimento"), normal);
    y += 46;
    linhaTexto(QStringLiteral("Desconto"), QStringLiteral("DESCONTO DE: ") + valorDuplicata(nota, "desconto"), normal);
    linhaTexto(QStringLiteral("Condicoes"), QStringLiteral("COND. ESPECIAIS: A prazo"), normal);
    linhaTexto(QStringLiteral("Sacado"), QStringLiteral("NOME DO SACADO: ") + valorDuplicata(nota, "nome_cliente"), normal);
    linhaTexto(QStringLiteral("EnderecoSacado"),
               QStringLiteral("ENDEREÇO: %1, %2 %3 - %4")
                   .arg(valorDuplicata(cliente, "endereco"), valorDuplicata(cliente, "numero"),
                        valorDuplicata(cliente, "complemento"), valorDuplicata(cliente, "bairro")),
               normal);
    linhaTexto(QStringLiteral("Municipio"),
               QStringLiteral("MUNICÍPIO: %1   ESTADO: %2   CEP: %3")
                   .arg(valorDuplicata(cliente, "nome_cidade"), valorDuplicata(cliente, "nome_estado"),
                        valorDuplicata(cliente, "cep")),
               normal);
    linhaTexto(QStringLiteral("Praca"), QStringLiteral("PRAÇA DE PAGTO: Loja"), normal);
    linhaTexto(QStringLiteral("DocumentoSacado"), valorDuplicata(cliente, "dados"), normal);
    linhaTexto(QStringLiteral("Documento2Sacado"), valorDuplicata(cliente, "dados2"), normal);
    b.campo(QStringLiteral("Extenso"), QRectF(0, y, 720, 16), QStringLiteral("valor_escrito"), normal);
    y += 24;
    b.memo(QStringLiteral("Reconhecimento"), QRectF(0, y, 720, 40),
           QStringLiteral("RECONHEÇO(EMOS) A EXATIDÃO DUPLICATA DE VENDA MERCANTIL/PRESTAÇÃO DE SERVIÇOS, NA IMPORTÂNCIA "
                          "ACIMA QUE PAGAREI(EMOS) À ")
               + razao + QStringLiteral(", OU À SUA ORDEM NA PRAÇA E VENCIMENTO INDICADOS."),
           normal, false);
    y += 50;
    linhaTexto(QStringLiteral("Data"), QStringLiteral("_____/_____/_____"), normal);
    linhaTexto(QStringLiteral("Assinatura"), QStringLiteral("ASSINATURA DO SACADO"), normal);
    // The band repeats for each instalment row, so the break after it gives every bill a page of
    // its own.
    b.novaPaginaDepois = true;
    // A non-null `relatorio` is the sign of success. A credit note without instalments is not
    // refused: it yields a report whose data view has no rows.
    out.relatorio = std::move(r);
    return out;
}

}  // namespace nfedesk
