#pragma once
// The transport desks' test rows: the station's parameter row of the test company (the certificate's
// CNPJ), customers of each kind, and a CT-e and an MDF-e entered as the desks store them.

#include "invoicing/transport/gerencia_transporte.h"
#include "invoicing/transport/partes_transporte.h"

#include "support/https/test_certs.h"

#include <QMainWindow>
#include <QSqlDatabase>
#include <QString>

class RIDOzCTe;
class RIDOzMDFe;

class QMdiArea;

namespace transporttest {

inline constexpr int kEstacao = 1;

// Empties the transport tables and writes parameters (station 1) and customers 1 to 5.
void PrepararBase(QSqlDatabase db);
// What the CT-e entry offers: the municipalities of the fixture's places (Campinas SP, Rio de Janeiro
// RJ), CFOP 5353 with a description longer than the nature's 60 characters, and the unit "KG".
void PrepararTabelasEntrada(QSqlDatabase db);
inline constexpr const char* kDescricaoCfop5353 =
    "PRESTACAO DE SERVICO DE TRANSPORTE A ESTABELECIMENTO COMERCIAL DE OUTRA UNIDADE DA FEDERACAO";
// A road CT-e of number `numero`: sender 1 (company), recipient 2 (person without IE), two notes,
// three components (one of value 0), two units, ICMS 00, insurer 5.
void InserirCTe(QSqlDatabase db, int numero);
// An MDF-e of CT-e (the emitter a carrier) with three documents, a trailer, insurance with two
// endorsements, a seal and a toll voucher.
void InserirMDFe(QSqlDatabase db, int numero);
void Executar(QSqlDatabase db, const QString& sql);

// The golden file of the folder golden/ (written anew when QVR_GRAVAR_GOLDEN is set).
QByteArray Golden(const QString& nome, const QByteArray& atual);
QString RaizFontes();

// A CT-e component of a station against the loopback authority of that address table.
void ConfigurarCTe(RIDOzCTe& cte, const qvrtest::TestCerts& certs, const QString& tabela, const QString& pasta);
// An MDF-e component (the test company's settings) against the loopback authority of that table,
// its documents and events saved under `pasta`.
void ConfigurarMDFe(RIDOzMDFe& mdfe, const qvrtest::TestCerts& certs, const QString& tabela, const QString& pasta);

// The station's mail account at a local server of that port (loja@example.com, STARTTLS when
// offered), and the desk's account read from the station's row through ConfigurarMailSmtp, as the
// program's is, trusting the CA file given.
void ContaEmailDaEstacao(QSqlDatabase db, int porta);
transportdesk::ContaEmailTransporte ContaEmailLida(QSqlDatabase db, const QString& ca);

// A main window with its MDI area, shown at the screen's size, where the desks open as child windows.
struct JanelaPrincipalMdi {
    JanelaPrincipalMdi();
    QMainWindow janela;
    QMdiArea* area = nullptr;
};

// How the user closes an entry's child window: its X (also once minimised), Esc in the form, or the
// main window closing (each child window asked, as the main window does). The deferred deletions
// run after it.
enum class FechoMdi { X, XMinimizada, Esc, JanelaPrincipal };
void FecharNaAreaMdi(FechoMdi fecho, QWidget* form, QMdiArea* area);

}  // namespace transporttest
