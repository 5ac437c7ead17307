#pragma once

// Unit pcnAuxiliar: state codes, dates and time zones, field validators and XML text
// helpers.
//
// Time zones. Each fiscal component keeps its own TTimeZoneConf and passes it to the overloads that
// take one (GetUTC, DateTimeWithTimeZone, AjustarDataHoraParaUf): a writer on a worker thread never
// depends on a process-wide value that another thread may change. The process-wide TimeZoneConf()
// stays for the callers of the old signatures; every TTimeZoneConf guards its fields with its own
// mutex, so reading and assigning it from several threads is safe.
//
// tzSistema gives the computer's offset ON THE DATE ASKED (its zone rules for that date-time), not the
// offset in force today, to GetUTC; the document writers (DateTimeWithTimeZone) move a value of the
// machine's clock onto the emitter state's legal time instead, so a station whose machine is set to
// another zone still dates its documents as the store.

#include "fiscal/framework/tipocampo.h"
#include "platform/datetime.h"

#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QVariant>

#include <functional>
#include <mutex>

// ---------------------------------------------------------------------------------------------
// State codes, dates and time zones

enum TTimeZoneModoDeteccao : std::uint8_t { tzSistema, tzPCN, tzManual };

class TTimeZoneConf {
public:
    TTimeZoneConf() = default;
    TTimeZoneConf(const TTimeZoneConf &other);
    TTimeZoneConf &operator=(const TTimeZoneConf &other);

    TTimeZoneModoDeteccao ModoDeteccao() const;
    // Another value empties TimeZoneStr, except that tzManual keeps a non-empty text and fills an
    // empty one with the computer's current offset.
    void SetModoDeteccao(TTimeZoneModoDeteccao modo);

    QString TimeZoneStr() const;
    // Outside tzManual the text becomes empty. In tzManual a blank text takes the computer's current
    // offset; any other is checked (form ±hh:mm, hours -11..+14, minutes 0..59) and rejected with an
    // Exception carrying the documented message (the stored text is then unchanged).
    void SetTimeZoneStr(const QString &value);

    // Copies both fields without the setters' checks.
    void Assign(const TTimeZoneConf &source);

    // Both fields read under one lock.
    void Snapshot(TTimeZoneModoDeteccao &modo, QString &texto) const;

private:
    mutable std::mutex m_mutex;
    TTimeZoneModoDeteccao m_modo = tzSistema;
    QString m_texto;
};

// The process-wide setting (created on first use, lives until the program ends).
TTimeZoneConf &TimeZoneConf();

QString CodigoParaUF(int codigo);
int UFparaCodigo(const QString &uf);
bool ValidarCodigoUF(int codigo);
bool ValidarUF(const QString &uf);

QString DateTimeTodh(const TDateTime &dt);
QString DateTimeTodhUTC(const TDateTime &dt, const QString &tz);
// The date-time a document writes for a value: one with its own offset as it stands; in tzSistema one of
// the machine's clock (no offset) moved onto the state's legal time, whatever the machine's zone; in the
// other modes the wall clock as it is (the offset is the setting's). The access key takes its year and
// month from the same value as the document's date.
TDateTime DataHoraDoDocumento(const TDateTime &dt, const QString &uf, const TTimeZoneConf &conf);
QString DateTimeWithTimeZone(const TDateTime &dt, const QString &uf);
QString DateTimeWithTimeZone(const TDateTime &dt, int codigoUF);
QString DateTimeWithTimeZone(const TDateTime &dt, const QString &uf, const TTimeZoneConf &conf);
QString DateTimeWithTimeZone(const TDateTime &dt, int codigoUF, const TTimeZoneConf &conf);

// Hook that may move a date-time into a state's local time; empty by default.
using TAjustarDataHoraParaUfHook = std::function<TDateTime(const QString &uf, const TDateTime &dt, QString &tz)>;
void SetOnAjustarDataHoraParaUf(TAjustarDataHoraParaUfHook hook);
TDateTime AjustarDataHoraParaUf(const QString &uf, const TDateTime &dt, QString *tz = nullptr);
TDateTime AjustarDataHoraParaUf(int codigoUF, const TDateTime &dt, QString *tz = nullptr);
TDateTime AjustarDataHoraParaUf(const QString &uf, const TDateTime &dt, const TTimeZoneConf &conf,
                                QString *tz = nullptr);

// Offset by the mode of the process-wide setting, or of the given one. A date-time read with its own
// offset (TDateTime::hasOffset) gives that offset in every mode: it is written back as the moment it was.
QString GetUTC(const QString &uf, const TDateTime &dt);
QString GetUTC(const QString &uf, const TDateTime &dt, const TTimeZoneConf &conf);
QString GetUTCUF(const QString &uf, const TDateTime &dt);
// The computer's offset now, and on a given local date-time.
QString GetUTCSistema();
QString GetUTCSistema(const TDateTime &dt);
// The offset of a zone on a local date-time (±hh:mm).
QString GetUTCDoFuso(const QTimeZone &zone, const TDateTime &dt);
QString FormatarOffsetUTC(int offsetSeconds);
// The UTC offset written after the time of an ISO date-time ("...T23:33:00-03:00", "...T23:33:00.5+00:00",
// "...Z"): true and the seconds east of UTC; false when the text gives none (or a malformed one).
bool LerFusoDataHora(const QString &dataHora, int &segundos);

// The state's own legal time, whatever the machine's zone: AC -05:00; AM, RO, RR, MT and MS -04:00;
// the others -03:00 (no daylight saving since 2019; earlier dates keep the old rules). Every document
// and event a station makes is dated this way, so a station on a server set to UTC dates as the store.
int FusoDaUFSegundos(const QString &uf, const TDateTime &dt = TDateTime());
// A moment (any zone) on the wall clock of the state; the result carries the state's offset.
TDateTime MomentoNaUF(const QDateTime &momento, const QString &uf);
TDateTime AgoraNaUF(const QString &uf);
TDateTime AgoraNaUF(int codigoUF);
// A date and time the shop keeps as its own wall clock (a note's stored emission), given the state's
// offset without moving it; a value that already carries an offset is kept.
TDateTime HoraDaUF(const TDateTime &paredeDaUF, const QString &uf);

bool IsHorarioDeVerao(const QString &uf, const TDateTime &dt);
TDateTime GetInicioDoHorarioDeVerao(int ano);
TDateTime GetFimDoHorarioDeVerao(int ano);
TDateTime GetDataDoCarnaval(int ano);
TDateTime GetDataDaPascoa(int ano);
TDateTime GetPrimeiroDomingoDoMes(int ano, int mes);
TDateTime GetTerceiroDomingoDoMes(int ano, int mes);

// ---------------------------------------------------------------------------------------------
// Field validators and XML text helpers

bool ValidarAAMM(const QString &aamm);
int ValidarCodigoPais(int codigo);
bool ValidarCListServ(int item);
bool ValidarMunicipio(int codigo);
bool ValidarMod(int modelo, double versao);
// False (never an exception) when the text has fewer than 9 digits or any of its first nine
// characters is not a digit, or the check digit is wrong; writers turn false into an alert.
bool ValidarISUF(const QString &isuf);
bool ValidarNumeros(const QString &texto);
bool ValidarCNPJ(const QString &cnpj);
bool ValidarCPF(const QString &cpf);
bool ValidarCNPJouCPF(const QString &documento);
bool ValidarIE(const QString &ie, const QString &uf);
bool ValidarGTIN(const QString &gtin);
bool ValidarPrefixoGTIN(const QString &gtin);

// The text without the characters XML 1.0 forbids (controls other than tab, LF and CR, U+FFFE,
// U+FFFF, lone surrogates). The text filter applies it whatever its accent option.
QString RemoverCaracteresProibidosXML(const QString &texto);
QString FiltrarTextoXML(bool retirarEspacos, const QString &texto, bool retirarAcentos = true,
                        bool substituirQuebrasLinha = true, const QString &quebraDeLinha = QStringLiteral(";"));
// CDATA: the first "<![CDATA[" and the first "]]>" removed. Otherwise each escape decoded once, left to
// right: &lt; &gt; &quot; &apos; &amp; and every numeric character reference (&#NNN; decimal and
// &#xHH; hexadecimal) as the Unicode code point it names; a reference that names no valid code point is
// left as written. Then trimmed.
QString ReverterFiltroTextoXML(const QString &texto);
// The escapes of ReverterFiltroTextoXML decoded in one pass and appended to `out` (no CDATA rule,
// no trimming).
void DecodificarEntidadesXML(QStringView texto, QString &out);

bool SubStrEmSubStr(const QString &subStr1, const QString &subStr2);
int RetornarPosEx(const QString &subStr, const QString &texto, int inicio);
QString IntToStrZero(qint64 numero, int tamanho);
QVariant IIf(bool condicao, const QVariant &verdadeiro, const QVariant &falso);
QString ExecutarAjusteTagNro(bool corrigir, const QString &nro);
